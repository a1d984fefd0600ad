#pragma once

#include "engine/core/Color.h"

#include <string>
#include <vector>

namespace Engine
{
    class GameObject;
    class Transform;
    class World;

    struct CharacterStyle
    {
        Color Skin{0.96f, 0.78f, 0.62f};
        Color Shirt{0.25f, 0.55f, 0.95f};
        Color Pants{0.2f, 0.22f, 0.35f};
        Color Shoes{0.15f, 0.12f, 0.1f};
        Color Hair{0.3f, 0.18f, 0.1f};
        Color Eyes{0.08f, 0.08f, 0.1f};
        float Height = 1.8f;  // metres, feet to crown
        float Bulk = 1.0f;    // torso and limb thickness
        bool Zombie = false;  // hunched, arms reaching forward, no hair
    };

    // Blocky low-poly people from primitives under a bone hierarchy of scene objects:
    // Hips > Spine > (Head, LeftArm > LeftForearm > LeftHand, RightArm > ...), Hips > LeftLeg > LeftShin > LeftFoot, ...
    // Each bone's pivot sits at its joint, so an animation only rotates bones. Parts share one
    // white material and take their colour as a tint, so a crowd costs a draw call per part shape.
    class CharacterKit
    {
    public:
        static CharacterStyle HumanoidStyle();
        static CharacterStyle ZombieStyle();
        static GameObject* Build(World& world, const CharacterStyle& style, const std::string& name);
        static GameObject* BuildHumanoid(World& world, const std::string& name = "Humanoid") { return Build(world, HumanoidStyle(), name); }
        static GameObject* BuildZombie(World& world, const std::string& name = "Zombie") { return Build(world, ZombieStyle(), name); }
        static const std::vector<std::string>& BoneNames();
        // A bone of a built character by name, searching the whole hierarchy; null if absent.
        static Transform* FindBone(GameObject& character, const std::string& bone);
    };
}
