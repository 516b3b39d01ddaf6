/*
 * Gives physics tests a ready scene and a record of what its objects were told. The fixture makes
 * the camera, Make adds boxes that can be hit, and Screen turns world positions into the pixels
 * that pointer input is given in. The Heard component on each box then logs its hooks in the order
 * they arrive, for the test to compare.
 */
#pragma once
// A scene with a main camera at the origin (orthographic size 5 on 1280 x 720: 72 pixels a unit) and
// components that write down what the physics tells them.
#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/render/camera.h"
#include "tests/support/engine_test.h"

namespace physics_testing {

struct Heard : engine::Component {
    std::vector<std::string> events;
    std::vector<engine::TriggerContact> contacts;
    std::vector<engine::PointerEvent> pointer;

    // Adds to both lists, so an entry in pointer has the same index as its name in events, as long
    // as no trigger was noted and neither list was cleared alone.
    void Note(const char* what, const engine::PointerEvent& e) {
        events.emplace_back(what);
        pointer.push_back(e);
    }
    void OnPointerDown(const engine::PointerEvent& e) override { Note("Down", e); }
    void OnPointerHeld(const engine::PointerEvent& e) override { Note("Held", e); }
    void OnPointerUp(const engine::PointerEvent& e) override { Note("Up", e); }
    void OnPointerClick(const engine::PointerEvent& e) override { Note("Click", e); }
    void OnPointerEnter(const engine::PointerEvent& e) override { Note("Enter", e); }
    void OnPointerExit(const engine::PointerEvent& e) override { Note("Exit", e); }
    void OnBeginDrag(const engine::PointerEvent& e) override { Note("BeginDrag", e); }
    void OnDrag(const engine::PointerEvent& e) override { Note("Drag", e); }
    void OnEndDrag(const engine::PointerEvent& e) override { Note("EndDrag", e); }
    // Shares the events list with the pointer hooks, which keeps the order between the two kinds,
    // but puts its data in contacts.
    void OnTriggerEnter(const engine::TriggerContact& c) override {
        events.emplace_back("TriggerEnter");
        contacts.push_back(c);
    }
    // Pointer events but the held ones, which come every frame.
    std::vector<std::string> Presses() const {
        std::vector<std::string> out;
        for (const std::string& e : events)
            if (e != "Held") out.push_back(e);
        return out;
    }
    int Count(const std::string& what) const {
        int n = 0;
        // The comparison counts as 1 or 0, so the sum is the number of matches.
        for (const std::string& e : events) n += e == what;
        return n;
    }
};

class PhysicsTest : public testing_support::EngineTest {
  protected:
    // Runs before the constructor of a derived fixture, which may therefore call Make and Screen
    // while setting up its own members.
    PhysicsTest() {
        engine::GameObject& cam = scene().CreateObject("Main Camera");
        cam.SetTag("MainCamera");
        camera = &cam.AddComponent<engine::Camera>();
    }

    // Plain pointers to things that live in the scene; they are of no use once the object has been
    // destroyed.
    struct Body {
        engine::GameObject* object;
        engine::BoxCollider2D* collider;
        Heard* heard;
    };
    Body Make(const std::string& name, engine::Vec3 at, bool trigger = false, engine::Vec2 size = {1, 1}) {
        engine::GameObject& o = scene().CreateObject(name);
        o.SetPosition(at);
        auto& c = o.AddComponent<engine::BoxCollider2D>();
        c.size = size;
        c.isTrigger = trigger;
        return {&o, &c, &o.AddComponent<Heard>()};
    }
    // With 72 pixels to a unit and the camera in the middle, a world x of 2 lands at 640 + 144 =
    // 784.
    engine::Vec2 Screen(engine::Vec3 world) const { return camera->WorldToScreenPoint(world, {1280, 720}); }
    // Long enough for a few fixed steps.
    void Steps() { run->Seconds(0.1); }

    engine::Camera* camera = nullptr;
};

}  // namespace physics_testing
