/*
 * Turns scene and template JSON files into staged game objects in the engine's world. A load reads
 * the file, builds its objects depth first with their components, and then resolves the references
 * that fields asked for by path, since a path may name an object that comes later in the file.
 * Templates run through the same steps with their own Unit, nested inside the load that uses them,
 * while the parsed template cache and the depth counters are shared through Impl. Failures travel
 * back as Status or Result texts, and the outermost build discards the roots it had made.
 */
#include "platform/core/scene_loader.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/core/engine.h"

namespace platform {

namespace {

// The keys an object entry may have; applyObjectKeys rejects others, so a misspelled key stops the
// load instead of being ignored. A new key has to be added here as well as read there.
const char* const kObjectKeys[] = {"name", "tag", "layer", "active", "position", "rotation", "scale",
                                   "components", "children", "template", "overrides"};

bool isObjectKey(const std::string& key) {
    for (const char* k : kObjectKeys)
        if (key == k) return true;
    return false;
}

// Template paths name files under assets/templates; nothing may climb out of it.
bool safeAssetPath(const std::string& path) {
    // The view is given its length, 2, because the second character is a NUL, which would
    // otherwise end the literal. Rejecting a leading slash matters because joining an absolute
    // path with operator/ would replace the asset folder.
    if (path.empty() || path.front() == '/' || path.find_first_of(std::string_view("\\\0", 2)) != std::string::npos)
        return false;
    std::stringstream parts(path);
    std::string part;
    // Subfolders are allowed: "guns/heavy" passes, while "guns//heavy" fails on its empty part and
    // "guns/../x" on its second part.
    while (std::getline(parts, part, '/'))
        if (part.empty() || part == "." || part == "..") return false;
    return true;
}

std::string childPath(const std::string& parent, const std::string& name) {
    return parent.empty() ? name : parent + "/" + name;
}

// The object's first component registered as `type` (not one of a derived type).
Component* ownComponent(const GameObject& object, const TypeInfo& type) {
    // Types are compared by the address of their TypeInfo. With two components of the same type
    // the first one is returned, and null makes buildComponent attach a new one.
    for (const auto& c : object.components())
        if (&c->type() == &type) return c.get();
    return nullptr;
}

}  // namespace

// The loader's state and its steps, which read the JSON library's values directly.
struct SceneLoader::Impl {
    using Json = nlohmann::ordered_json;
    struct Unit;

    explicit Impl(Engine& engine) : engine_(engine) {}

    Result<std::vector<GameObject*>> buildScene(const std::string& name);
    Result<GameObject*> buildTemplate(const std::string& path, GameObject* parent);
    bool sceneExists(const std::string& name) const;
    bool templateExists(const std::string& path);

    Result<std::shared_ptr<const Json>> readFile(const std::filesystem::path& file);
    Result<std::shared_ptr<const Json>> templateData(const std::string& path);
    // Builds one object and its children, refusing nesting past kMaxObjectDepth (the loader
    // recurses, so a hostile file must not reach the stack's end).
    Status buildObject(Unit& unit, const Json& node, GameObject* parent, const std::string& path, GameObject*& out);
    Status buildObjectHere(Unit& unit, const Json& node, GameObject* parent, const std::string& path, GameObject*& out);
    Status applyObjectKeys(Unit& unit, const Json& node, GameObject& object, const std::string& path);
    // Reads one component entry onto `object`: a new component, or with `merge` the object's
    // own of that type when it has one (an override of a template copy's component).
    Status buildComponent(Unit& unit, const Json& node, GameObject& object, const std::string& path, bool merge = false);
    Status applyOverrides(Unit& unit, const Json& list, GameObject& copy, const std::string& path);
    Status applyOverride(Unit& unit, const Json& entry, GameObject& copy, const std::string& path);
    Status resolveReferences(Unit& unit);

    Engine& engine_;
    // Parsed templates by path, filled by templateData on success only, so a template that failed
    // to read is tried again at its next use.
    std::map<std::string, std::shared_ptr<const Json>> templates_;
    // Calls of buildTemplate in progress, one inside another; this is what stops a template that
    // contains itself.
    int templateDepth_ = 0;
    int objectDepth_ = 0;  // objects being built, counted through templates too
};

// One file being loaded: its roots, its pending references and where errors point.
struct SceneLoader::Impl::Unit : LoadContext {
    Impl& loader;
    std::string file;  // for messages, relative to the asset folder
    std::vector<GameObject*> roots;
    // A reference to resolve after the objects are built. It keeps its own copy of `where`,
    // because the Unit's text has moved on to other objects by the time an error is reported.
    struct Pending {
        std::string path, where;
        std::function<Status(GameObject&)> assign;
    };
    std::vector<Pending> pending;
    std::string where;  // object, component and field being read

    Unit(Impl& l, std::string f) : loader(l), file(std::move(f)) {}
    void deferReference(std::string path, std::function<Status(GameObject&)> assign) override {
        pending.push_back({std::move(path), where, std::move(assign)});
    }
    // Tests that the template exists without parsing or building it, so errors inside its file
    // show up when it is built.
    Status checkTemplate(const std::string& path) override {
        if (!loader.templateExists(path)) return fail("no template '" + path + "' under assets/templates");
        return {};
    }
    Error error(const std::string& what) const { return fail(file + ": " + where + ": " + what); }
    // The first name picks a root and the rest is looked up below it: "Base/Door/Lock" looks for
    // "Door/Lock" under the root "Base". If several roots share that name, they are tried in file
    // order until one has the rest of the path. Returns null when none does.
    GameObject* findPath(const std::string& path) const {
        auto slash = path.find('/');
        std::string rootName = path.substr(0, slash);
        for (GameObject* r : roots) {
            if (r->name != rootName) continue;
            if (slash == std::string::npos) return r;
            if (Transform* t = r->transform().find(std::string_view(path).substr(slash + 1))) return &t->gameObject();
        }
        return nullptr;
    }
};

SceneLoader::SceneLoader(Engine& engine) : impl_(std::make_unique<Impl>(engine)) {}
// Defined here because destroying the unique_ptr needs the complete Impl, which the header does
// not have.
SceneLoader::~SceneLoader() = default;

Result<std::vector<GameObject*>> SceneLoader::buildScene(const std::string& name) { return impl_->buildScene(name); }
Result<GameObject*> SceneLoader::buildTemplate(const std::string& path, GameObject* parent) {
    return impl_->buildTemplate(path, parent);
}
bool SceneLoader::sceneExists(const std::string& name) const { return impl_->sceneExists(name); }
bool SceneLoader::templateExists(const std::string& path) { return impl_->templateExists(path); }
// The pointer is untyped; in this file it is the address of a value of the loader's Json type.
DataNode SceneLoader::node(const void* value) { return DataNode(value); }

Result<std::shared_ptr<const SceneLoader::Impl::Json>> SceneLoader::Impl::readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return fail("cannot open " + file.string());
    std::stringstream text;
    text << in.rdbuf();
    // The last argument turns parse exceptions off, so bad text yields a discarded value, which is
    // turned into an error below. Json is the ordered variant, so later loops meet keys in the
    // order they have in the file.
    auto json = std::make_shared<Json>(Json::parse(text.str(), nullptr, false));
    if (json->is_discarded()) return fail(file.string() + ": not valid JSON");
    return std::shared_ptr<const Json>(std::move(json));
}

// A name that cannot be a file at all (too long, a part over the file system's limit) is a
// missing file like any other, so only the non-throwing check is used.
static bool isAssetFile(const std::filesystem::path& file) {
    std::error_code ec;
    return std::filesystem::is_regular_file(file, ec);
}

bool SceneLoader::Impl::sceneExists(const std::string& name) const {
    return safeAssetPath(name) && isAssetFile(engine_.options().assetDir / "scenes" / (name + ".json"));
}

bool SceneLoader::Impl::templateExists(const std::string& path) {
    // A cached template counts as existing without another look at the disk.
    if (templates_.count(path)) return true;
    return safeAssetPath(path) && isAssetFile(engine_.options().assetDir / "templates" / (path + ".json"));
}

Result<std::shared_ptr<const SceneLoader::Impl::Json>> SceneLoader::Impl::templateData(const std::string& path) {
    // The shared pointer lets copies of one template read the same parsed data, which is const and
    // stays unchanged by a copy's overrides.
    if (auto it = templates_.find(path); it != templates_.end()) return it->second;
    if (!templateExists(path)) return fail("no template '" + path + "' under assets/templates");
    auto data = readFile(engine_.options().assetDir / "templates" / (path + ".json"));
    if (!data) return fail(data.error());
    templates_[path] = *data;
    return *data;
}

// Builds the roots in file order and resolves references only after the last one, so an object may
// refer to a root listed after it. An empty "objects" list is a valid scene with no roots. On
// failure the result holds no objects, only the error.
Result<std::vector<GameObject*>> SceneLoader::Impl::buildScene(const std::string& name) {
    if (!sceneExists(name)) return fail("no such scene (scenes/" + name + ".json)");
    auto data = readFile(engine_.options().assetDir / "scenes" / (name + ".json"));
    if (!data) return fail(data.error());
    Unit unit(*this, "scenes/" + name + ".json");
    const Json& root = **data;
    auto objects = root.find("objects");
    Status status;
    // find returns end() on a value that is not an object, so the lookup above is harmless before
    // this check.
    if (!root.is_object() || objects == root.end() || !objects->is_array()) {
        status = fail(unit.file + ": a scene is an object with an \"objects\" list");
    } else {
        for (const Json& node : *objects) {
            GameObject* made = nullptr;
            status = buildObject(unit, node, nullptr, "", made);
            // Recorded before the status is tested: buildObject may set `made` and still fail, and
            // such a half-built object must be among the roots that are discarded.
            if (made) unit.roots.push_back(made);
            if (!status) break;
        }
    }
    if (status) status = resolveReferences(unit);
    if (!status) {
        engine_.world().discard(unit.roots);
        return fail(status.error());
    }
    return unit.roots;
}

Result<GameObject*> SceneLoader::Impl::buildTemplate(const std::string& path, GameObject* parent) {
    // Tested before the increment, so 17 builds may be nested (the counter reads 0 to 16 on entry)
    // and the 18th is refused.
    if (templateDepth_ > 16) return fail("template '" + path + "' nests too deep (does it contain itself?)");
    auto data = templateData(path);
    if (!data) return fail(data.error());
    // The copy gets its own Unit, so reference paths in a template start at the template's own
    // root. They are resolved before this returns, which means they use the root's name from the
    // template file, even when the object using the template renames the copy afterwards.
    Unit unit(*this, "templates/" + path + ".json");
    GameObject* made = nullptr;
    ++templateDepth_;
    Status status = buildObject(unit, **data, parent, "", made);
    --templateDepth_;
    if (made) unit.roots.push_back(made);
    if (status) status = resolveReferences(unit);
    if (!status) {
        // A failed copy is taken off its parent, which belongs to the caller's load, before it is
        // discarded. The caller gets only the error and its `out` stays null, so it does not
        // discard the copy a second time.
        if (made && parent) {
            made->transform().setParent(nullptr, false);
        }
        engine_.world().discard(unit.roots);
        return fail(status.error());
    }
    return made;
}

Status SceneLoader::Impl::buildObject(Unit& unit, const Json& node, GameObject* parent, const std::string& parentPath,
                                GameObject*& out) {
    unit.where = "object under '" + parentPath + "'";
    // An object made from a template takes two levels, one for the entry that names the template
    // and one for the template's own root.
    if (objectDepth_ >= kMaxObjectDepth)
        return fail(unit.file + ": objects nest deeper than " + std::to_string(kMaxObjectDepth) +
                    " levels (children and templates together)");
    ++objectDepth_;
    // The work sits in a separate function so that its many early returns still pass the decrement
    // below.
    Status status = buildObjectHere(unit, node, parent, parentPath, out);
    --objectDepth_;
    return status;
}

Status SceneLoader::Impl::buildObjectHere(Unit& unit, const Json& node, GameObject* parent, const std::string& parentPath,
                                    GameObject*& out) {
    if (!node.is_object()) return unit.error("an object must be a JSON object");
    auto templ = node.find("template");
    if (templ != node.end()) {
        if (!templ->is_string()) return unit.error("\"template\" must be a template path");
        // This error is wrapped by the caller's, so a message reads from the outer file inwards:
        // the scene and object first, then the template and the place inside it.
        auto copy = buildTemplate(templ->get<std::string>(), parent);
        if (!copy) return unit.error(copy.error());
        // `out` is set before the remaining keys are applied, so that the caller can discard the
        // object if one of them fails.
        out = *copy;
    } else {
        auto name = node.find("name");
        if (name == node.end() || !name->is_string()) return unit.error("every object needs a \"name\" string");
        out = engine_.world().createStaged(name->get<std::string>(), parent);
    }
    return applyObjectKeys(unit, node, *out, parentPath);
}

Status SceneLoader::Impl::applyObjectKeys(Unit& unit, const Json& node, GameObject& object, const std::string& parentPath) {
    // The name comes first because the path for messages and for the children is built from it.
    // For a template copy this replaces the name given in the template.
    if (auto n = node.find("name"); n != node.end() && n->is_string()) object.name = n->get<std::string>();
    std::string path = childPath(parentPath, object.name);
    unit.where = "object '" + path + "'";
    for (auto it = node.begin(); it != node.end(); ++it)
        if (!isObjectKey(it.key())) return unit.error("unknown key '" + it.key() + "'");
    DataNode data = SceneLoader::node(&node);
    // A missing key succeeds and leaves the target as it was.
    auto readKey = [&](const char* key, auto& target) -> Status {
        auto value = data.member(key);
        if (!value) return {};
        using T = std::remove_reference_t<decltype(target)>;
        if (Status s = FieldCodec<T>::read(*value, target, unit); !s) return unit.error(std::string(key) + ": " + s.error());
        return {};
    };
    // Reading starts from the object's present values, so a template copy keeps what its entry
    // does not mention: with only "position" given, rotation, scale, layer and active state stay
    // those of the template.
    int layer = object.layer();
    bool active = object.activeSelf();
    Transform& t = object.transform();
    Vec3 position = t.localPosition, scale = t.localScale;
    Quat rotation = t.localRotation;
    // The list is evaluated in full, left to right, before the loop starts, so all six keys are
    // read even if an early one fails; the first failure in this order is reported.
    for (Status s : {readKey("tag", object.tag), readKey("layer", layer), readKey("active", active),
                     readKey("position", position), readKey("rotation", rotation), readKey("scale", scale)})
        if (!s) return s;
    t.localPosition = position;
    t.localRotation = rotation;
    t.localScale = scale;
    if (layer < 0 || layer > 31) return unit.error("layer " + std::to_string(layer) + " is outside 0..31");
    object.setLayer(layer);
    object.setActive(active);  // staged: no hooks run yet
    if (auto comps = node.find("components"); comps != node.end()) {
        if (!comps->is_array()) return unit.error("\"components\" must be a list");
        // Entries here are not merged: naming a type that the template copy already has attaches
        // another component. Changing the existing one is the job of "overrides".
        for (const Json& c : *comps)
            if (Status s = buildComponent(unit, c, object, path); !s) return s;
    }
    if (auto kids = node.find("children"); kids != node.end()) {
        if (!kids->is_array()) return unit.error("\"children\" must be a list");
        for (const Json& k : *kids) {
            GameObject* child = nullptr;
            // `child` needs no further handling, because the object is already created under its
            // parent and goes with it.
            if (Status s = buildObject(unit, k, &object, path, child); !s) return s;
        }
    }
    if (auto over = node.find("overrides"); over != node.end()) {
        // Components and children have changed `where`, so it is set back to this object.
        // Overrides come last and can therefore also reach children added by this same entry.
        unit.where = "object '" + path + "'";
        if (!node.contains("template")) return unit.error("\"overrides\" changes a copy of a template; this object is none");
        return applyOverrides(unit, *over, object, path);
    }
    return {};
}

Status SceneLoader::Impl::applyOverrides(Unit& unit, const Json& list, GameObject& copy, const std::string& path) {
    if (!list.is_array()) return unit.error("\"overrides\" must be a list");
    for (const Json& entry : list)
        if (Status s = applyOverride(unit, entry, copy, path); !s) return s;
    return {};
}

// An entry without "object" changes the copy's root. Otherwise the path starts below the root and
// leaves out its name: in a copy named "Tank", "Turret/Gun" means Tank/Turret/Gun, and that full
// path is the one shown in messages.
Status SceneLoader::Impl::applyOverride(Unit& unit, const Json& entry, GameObject& copy, const std::string& path) {
    unit.where = "object '" + path + "', override";
    if (!entry.is_object()) return unit.error("an override must be a JSON object");
    for (auto it = entry.begin(); it != entry.end(); ++it)
        if (it.key() != "object" && it.key() != "components") return unit.error("unknown key '" + it.key() + "'");
    GameObject* target = &copy;
    std::string targetPath = path;
    if (auto at = entry.find("object"); at != entry.end()) {
        if (!at->is_string()) return unit.error("\"object\" must be a path of names below the copy");
        Transform* found = copy.transform().find(at->get<std::string>());
        if (!found) return unit.error("no object at path '" + at->get<std::string>() + "' in the copy");
        target = &found->gameObject();
        targetPath = childPath(path, at->get<std::string>());
    }
    auto comps = entry.find("components");
    if (comps == entry.end() || !comps->is_array()) return unit.error("an override lists its \"components\"");
    // These components are read with the outer file's Unit, so a reference set by an override is
    // looked up among that file's roots and not inside the template.
    for (const Json& c : *comps)
        if (Status s = buildComponent(unit, c, *target, targetPath, true); !s) return s;
    return {};
}

Status SceneLoader::Impl::buildComponent(Unit& unit, const Json& node, GameObject& object, const std::string& path,
                                         bool merge) {
    unit.where = "object '" + path + "'";
    auto typeName = node.find("type");
    if (!node.is_object() || typeName == node.end() || !typeName->is_string())
        return unit.error("every component needs a \"type\" string");
    const std::string type = typeName->get<std::string>();
    const TypeInfo* info = engine_.registry().find(type);
    unit.where += ", component '" + type + "'";
    if (!info) return unit.error("unknown component type");
    if (!info->make) return unit.error("component type cannot be made (abstract)");
    // With merge, fields that the entry leaves out keep the values from the template; without a
    // match the override adds the component.
    Component* c = merge ? ownComponent(object, *info) : nullptr;
    if (!c) c = engine_.world().attach(object, info->make(), *info);
    // Fields are set in file order, and a failure leaves the earlier ones set; the object is
    // discarded by the failing load.
    for (auto it = node.begin(); it != node.end(); ++it) {
        const std::string& key = it.key();
        if (key == "type") continue;
        unit.where = "object '" + path + "', component '" + type + "', field '" + key + "'";
        // "enabled" is handled before the declared fields, so a component type's own field of that
        // name could not be set from scene data.
        if (key == "enabled") {
            if (!it->is_boolean()) return unit.error("expected bool");
            c->setEnabled(it->get<bool>());
            continue;
        }
        const FieldInfo* field = info->field(key);
        if (!field) return unit.error("unknown field");
        // The unit is passed as the load context, through which a field can defer an object
        // reference; such a field gets its value later, in resolveReferences.
        if (Status s = field->read(*c, SceneLoader::node(&*it), unit); !s) return unit.error(s.error());
    }
    return {};
}

// Runs after the file's objects exist and stops at the first reference that fails. An assignment
// can fail even when its target was found, and both errors name the field that asked for the
// reference.
Status SceneLoader::Impl::resolveReferences(Unit& unit) {
    for (auto& p : unit.pending) {
        GameObject* target = unit.findPath(p.path);
        if (!target) return fail(unit.file + ": " + p.where + ": no object at path '" + p.path + "'");
        if (Status s = p.assign(*target); !s) return fail(unit.file + ": " + p.where + ": " + s.error());
    }
    unit.pending.clear();
    return {};
}

}  // namespace platform
