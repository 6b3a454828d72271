// Each folder of platform/ and game/ has one front door, the header named after the folder,
// whose top comment says after "Uses:" (up to "Never touches:") which other folders it uses,
// each by its path. The line must be true of the folder's files: an include of a folder the
// line does not name fails here, and so does a folder the line names that no file includes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path kSource = fs::path(SCOPEHUNT_TEST_SOURCE_DIR).parent_path();
const std::regex kFolderName(R"((platform|game)/[a-z0-9_]+)");

// The comment lines at the top of a file, joined by spaces, without their slashes.
std::string topComment(const fs::path& file) {
    std::ifstream in(file);
    std::string line, text;
    while (std::getline(in, line) && line.rfind("//", 0) == 0) text += line.substr(2) + " ";
    return text;
}

// What follows "Uses:" up to "Never touches:" (or the comment's end); none without "Uses:".
std::optional<std::string> usesClause(const std::string& comment) {
    std::size_t start = comment.find("Uses:");
    if (start == std::string::npos) return std::nullopt;
    std::size_t end = comment.find("Never touches:", start);
    return comment.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

std::set<std::string> foldersNamed(const std::string& text) {
    std::set<std::string> out;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), kFolderName); it != std::sregex_iterator(); ++it)
        out.insert(it->str());
    return out;
}

// The folders that files of `folder` include (other than itself), each with one file that does.
std::map<std::string, std::string> foldersIncluded(const fs::path& dir, const std::string& folder) {
    static const std::regex include(R"(^\s*#\s*include\s*"((platform|game)/[a-z0-9_]+)/)");
    std::map<std::string, std::string> out;
    for (const auto& entry : fs::directory_iterator(dir)) {
        if (entry.path().extension() != ".h" && entry.path().extension() != ".cpp") continue;
        std::ifstream in(entry.path());
        std::smatch m;
        for (std::string line; std::getline(in, line);)
            if (std::regex_search(line, m, include) && m[1] != folder) out.emplace(m[1], entry.path().filename().string());
    }
    return out;
}

TEST(FrontDoors, UsesLinesNameExactlyTheFoldersTheirFilesInclude) {
    int checked = 0;
    for (const char* layer : {"platform", "game"}) {
        for (const auto& entry : fs::directory_iterator(kSource / layer)) {
            if (!entry.is_directory()) continue;
            const std::string folder = std::string(layer) + "/" + entry.path().filename().string();
            SCOPED_TRACE(folder);
            const fs::path door = entry.path() / (entry.path().filename().string() + ".h");
            ASSERT_TRUE(fs::exists(door)) << "no front door " << door;
            std::optional<std::string> uses = usesClause(topComment(door));
            ASSERT_TRUE(uses) << door.filename() << " has no \"Uses:\" in its top comment";
            std::set<std::string> named = foldersNamed(*uses);
            named.erase(folder);
            const std::map<std::string, std::string> included = foldersIncluded(entry.path(), folder);
            for (const auto& [used, file] : included)
                EXPECT_TRUE(named.contains(used)) << file << " includes " << used << ", which the Uses line does not name";
            for (const std::string& name : named)
                EXPECT_TRUE(included.contains(name)) << "the Uses line names " << name << ", which no file includes";
            ++checked;
        }
    }
    EXPECT_GT(checked, 20) << "front doors looked for under " << kSource;
}

// The JSON library stays inside the .cpp files that parse with it (platform/core's scene
// loader and scene-data view, platform/codec's record JSON): no header brings it to the game.
TEST(FrontDoors, NoHeaderIncludesTheJsonLibrary) {
    static const std::regex include(R"(^\s*#\s*include\s*<nlohmann/)");
    for (const char* layer : {"platform", "game", "app"})
        for (const auto& entry : fs::recursive_directory_iterator(kSource / layer)) {
            if (entry.path().extension() != ".h") continue;
            std::ifstream in(entry.path());
            for (std::string line; std::getline(in, line);)
                EXPECT_FALSE(std::regex_search(line, include)) << fs::relative(entry.path(), kSource) << ": " << line;
        }
}

}  // namespace
