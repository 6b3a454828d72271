// Colliders: the collision shapes of scene objects. A collider moves with the nearest
// enabled Rigidbody on its object or above it; without one it is static and follows its
// object's transform. A trigger collider never blocks anything; it only reports the
// colliders that enter and leave it. The collider's layer is its object's layer. Which body
// a collider belongs to is settled when it is enabled or changed, and when a body above it
// comes or goes; moving it under another parent alone does not move it to another body.
#pragma once
#include <utility>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/registry.h"
#include "platform/physics/heightfield.h"

namespace platform {

class PhysicsWorld;
class Rigidbody;

namespace physics_detail {
struct ColliderRecord;
}

class Collider : public Component {
public:
    enum class Shape { Box, Sphere, Capsule, Mesh, Terrain, Mover };

    // Which kind of shape this collider is.
    virtual Shape shape() const = 0;
    // Whether it only reports overlaps instead of blocking.
    bool isTrigger() const { return isTrigger_; }
    void setTrigger(bool trigger) { reshape(isTrigger_, trigger); }
    // Offset of the shape from the object's origin, in the object's own axes (before scale).
    Vec3 center() const { return center_; }
    void setCenter(Vec3 center) { reshape(center_, center); }
    // The body this collider moves with, or null when it is static.
    Rigidbody* attachedBody() const;

    // Scene data: "isTrigger", "center".
    static void describe(TypeBuilder<Collider>& t);
    void onEnable() override;
    void onDisable() override;

protected:
    // Asks the world to rebuild the shape after a change of its data.
    void reshape();
    template <class T>
    void reshape(T& data, T value) {
        data = std::move(value);
        reshape();
    }
    // Whether a physics world has taken this collider in.
    bool inWorld() const { return record_ != nullptr; }
    bool isTrigger_ = false;
    Vec3 center_{};

private:
    friend class PhysicsWorld;
    physics_detail::ColliderRecord* record_ = nullptr;  // the world's entry while this collider is in it
};

// A box; `size` is its full extent along the object's axes.
class BoxCollider : public Collider {
public:
    Shape shape() const override { return Shape::Box; }
    Vec3 size() const { return size_; }
    void setSize(Vec3 size) { reshape(size_, size); }
    // Scene data: "isTrigger", "center", "size".
    static void describe(TypeBuilder<BoxCollider>& t);

private:
    Vec3 size_{1, 1, 1};
};

class SphereCollider : public Collider {
public:
    Shape shape() const override { return Shape::Sphere; }
    float radius() const { return radius_; }
    void setRadius(float radius) { reshape(radius_, radius); }
    // Scene data: "isTrigger", "center", "radius".
    static void describe(TypeBuilder<SphereCollider>& t);

private:
    float radius_ = 0.5f;
};

// A capsule standing along one of the object's axes; `height` includes both end caps.
class CapsuleCollider : public Collider {
public:
    enum Axis { X = 0, Y = 1, Z = 2 };
    Shape shape() const override { return Shape::Capsule; }
    float radius() const { return radius_; }
    float height() const { return height_; }
    int direction() const { return direction_; }
    void setRadius(float radius) { reshape(radius_, radius); }
    void setHeight(float height) { reshape(height_, height); }
    void setDirection(int axis) { reshape(direction_, axis); }
    // Scene data: "isTrigger", "center", "radius", "height", "direction" (0 x, 1 y, 2 z).
    static void describe(TypeBuilder<CapsuleCollider>& t);

private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = Y;
};

// A mesh given as data: its convex hull, or its triangles as they are. A triangle mesh that
// moves with a body is taken as its convex hull (moving triangle soups do not collide well).
class MeshCollider : public Collider {
public:
    Shape shape() const override { return Shape::Mesh; }
    const std::vector<Vec3>& vertices() const { return vertices_; }
    const std::vector<int>& triangles() const { return triangles_; }
    bool convex() const { return convex_; }
    // Replaces the mesh; `triangles` holds three vertex indices per triangle.
    void setMesh(std::vector<Vec3> vertices, std::vector<int> triangles);
    void setConvex(bool convex) { reshape(convex_, convex); }
    // Scene data: "isTrigger", "center", "vertices", "triangles", "convex".
    static void describe(TypeBuilder<MeshCollider>& t);

private:
    std::vector<Vec3> vertices_;
    std::vector<int> triangles_;
    bool convex_ = false;
};

// The ground of a map. Always static; the grid starts at the object's position and follows
// its rotation, but not its scale (the heightfield's size is the terrain's size).
class TerrainCollider : public Collider {
public:
    Shape shape() const override { return Shape::Terrain; }
    const Heightfield& heightfield() const { return heightfield_; }
    void setHeightfield(Heightfield heightfield) { reshape(heightfield_, std::move(heightfield)); }
    // Scene data: "heightfield" (see Heightfield for its fields).
    static void describe(TypeBuilder<TerrainCollider>& t);

private:
    Heightfield heightfield_;
};

}  // namespace platform
