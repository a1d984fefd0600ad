/*
 * Builds blocky people out of scene objects: bone objects placed at the joints, with the visible
 * boxes hung on them as children. Build works from the hips outwards, since a bone needs its
 * parent to exist, and scales each offset and size by one height factor. The zombie pose is only a
 * set of bone rotations added at the end of each limb and of the body. FindBone finds the bones
 * again by the names given in Build.
 */
#include "engine/render/CharacterKit.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"

#include <glm/gtc/quaternion.hpp>

namespace Engine
{
    namespace
    {
        // The position is set after parenting, so it is the offset from the parent's joint.
        Transform& Bone(World& world, Transform& parent, const std::string& name, const glm::vec3& position)
        {
            GameObject* bone = world.CreateGameObject(name);
            bone->GetTransform().SetParent(&parent, false);
            bone->GetTransform().SetLocalPosition(position);
            return bone->GetTransform();
        }

        // The mesh gets its own child object so that the size scales this part alone. Scaling the
        // bone would also stretch the offsets and meshes of the bones below it.
        void Part(World& world, Transform& bone, const char* mesh, const glm::vec3& center, const glm::vec3& size, const Color& color)
        {
            GameObject* part = world.CreateGameObject(bone.GetGameObject().Name() + "Mesh");
            part->GetTransform().SetParent(&bone, false);
            part->GetTransform().SetLocalPosition(center);
            part->GetTransform().SetLocalScale(size);
            auto* renderer = part->AddComponent<MeshRenderer>();
            renderer->SetMesh(Primitives::Get(mesh));
            renderer->SetSharedMaterial(MeshRenderer::SharedFor(MaterialKind::Lit, Color(1, 1, 1), Color(0, 0, 0, 0)));
            renderer->Tint = color;
        }

        // Depth-first, starting object included; the first exact match wins. Parts have names like
        // "HipsMesh" and so never match a bone name, but a character whose root is named "Head"
        // would get its root back.
        Transform* Search(Transform& at, const std::string& name)
        {
            if (at.GetGameObject().Name() == name)
                return &at;
            for (Transform* child : at.Children())
                if (Transform* found = Search(*child, name))
                    return found;
            return nullptr;
        }
    }

    CharacterStyle CharacterKit::HumanoidStyle() { return CharacterStyle{}; }

    CharacterStyle CharacterKit::ZombieStyle()
    {
        CharacterStyle style;
        style.Skin = Color(0.55f, 0.75f, 0.45f);
        style.Shirt = Color(0.45f, 0.4f, 0.35f);
        style.Pants = Color(0.3f, 0.28f, 0.4f);
        style.Eyes = Color(0.9f, 0.15f, 0.1f);
        style.Zombie = true;
        return style;
    }

    // Parents come before their children. The spellings must match those Build assembles from
    // "Left" or "Right" plus the limb name.
    const std::vector<std::string>& CharacterKit::BoneNames()
    {
        static const std::vector<std::string> names = {"Hips",     "Spine",    "Head",         "LeftArm",   "LeftForearm",
                                                       "LeftHand", "RightArm", "RightForearm", "RightHand", "LeftLeg",
                                                       "LeftShin", "LeftFoot", "RightLeg",     "RightShin", "RightFoot"};
        return names;
    }

    Transform* CharacterKit::FindBone(GameObject& character, const std::string& bone) { return Search(character.GetTransform(), bone); }

    GameObject* CharacterKit::Build(World& world, const CharacterStyle& style, const std::string& name)
    {
        GameObject* root = world.CreateGameObject(name);
        // Below, s scales all three axes and b only x and z. Height 0.9 gives s = 0.5, and bulk 2
        // then makes the hips 0.42 * 2 * 0.5 = 0.42 in x. The 0.1 minimums keep zero or negative
        // input from flattening or mirroring the body.
        Transform& r = root->GetTransform();
        // Proportions are for 1.8 m; the rest scales from there.
        float s = std::max(style.Height, 0.1f) / 1.8f, b = std::max(style.Bulk, 0.1f);
        // The leg offsets add up from here: 0.95 - 0.05 - 0.43 - 0.42 = 0.05, so at s = 1 the foot
        // joint ends just above the root's origin.
        Transform& hips = Bone(world, r, "Hips", {0, 0.95f * s, 0});
        Part(world, hips, "box", {0, 0.02f * s, 0}, glm::vec3(0.42f * b, 0.2f, 0.26f * b) * s, style.Pants);
        Transform& spine = Bone(world, hips, "Spine", {0, 0.1f * s, 0});
        Part(world, spine, "rounded_box", {0, 0.3f * s, 0}, glm::vec3(0.5f * b, 0.56f, 0.3f * b) * s, style.Shirt);
        Transform& head = Bone(world, spine, "Head", {0, 0.62f * s, 0});
        Part(world, head, "rounded_box", {0, 0.17f * s, 0}, glm::vec3(0.34f) * s, style.Skin);
        for (float side : {-1.0f, 1.0f})
            Part(world, head, "box", {side * 0.08f * s, 0.2f * s, 0.17f * s}, glm::vec3(0.06f, 0.06f, 0.02f) * s, style.Eyes);
        if (!style.Zombie)
            Part(world, head, "box", {0, 0.34f * s, -0.02f * s}, glm::vec3(0.36f, 0.08f, 0.36f) * s, style.Hair);

        // Left is -X. Bulk also moves the shoulder and leg joints outwards, so thicker limbs keep
        // their place beside a thicker torso.
        for (float side : {-1.0f, 1.0f})
        {
            std::string prefix = side < 0 ? "Left" : "Right";
            Transform& arm = Bone(world, spine, prefix + "Arm", {side * 0.33f * b * s, 0.52f * s, 0});
            Part(world, arm, "box", {0, -0.15f * s, 0}, glm::vec3(0.14f * b, 0.32f, 0.14f * b) * s, style.Shirt);
            Transform& forearm = Bone(world, arm, prefix + "Forearm", {0, -0.31f * s, 0});
            Part(world, forearm, "box", {0, -0.14f * s, 0}, glm::vec3(0.12f * b, 0.3f, 0.12f * b) * s, style.Skin);
            Transform& hand = Bone(world, forearm, prefix + "Hand", {0, -0.3f * s, 0});
            Part(world, hand, "box", {0, -0.05f * s, 0}, glm::vec3(0.12f, 0.12f, 0.12f) * s, style.Skin);

            Transform& leg = Bone(world, hips, prefix + "Leg", {side * 0.11f * b * s, -0.05f * s, 0});
            Part(world, leg, "box", {0, -0.21f * s, 0}, glm::vec3(0.17f * b, 0.44f, 0.18f * b) * s, style.Pants);
            Transform& shin = Bone(world, leg, prefix + "Shin", {0, -0.43f * s, 0});
            Part(world, shin, "box", {0, -0.2f * s, 0}, glm::vec3(0.15f * b, 0.42f, 0.16f * b) * s, style.Pants);
            Transform& foot = Bone(world, shin, prefix + "Foot", {0, -0.42f * s, 0});
            Part(world, foot, "box", {0, -0.02f * s, 0.05f * s}, glm::vec3(0.16f, 0.08f, 0.28f) * s, style.Shoes);

            // Limbs hang along -Y, so a negative turn about X swings them towards +Z. Relative to
            // the spine, -80 stops 10 degrees below level and -95 goes 5 above it.
            if (style.Zombie)
            {
                // Reaching forward, one arm a little higher than the other.
                arm.SetLocalRotation(glm::quat(glm::radians(glm::vec3(side < 0 ? -80.0f : -95.0f, 0, 0))));
                forearm.SetLocalRotation(glm::quat(glm::radians(glm::vec3(-10.0f, 0, 0))));
            }
        }
        if (style.Zombie)
        {
            // The head and arms are children of the spine and lean with it; the legs hang from the
            // hips and stay upright.
            spine.SetLocalRotation(glm::quat(glm::radians(glm::vec3(12.0f, 0, 0))));
            head.SetLocalRotation(glm::quat(glm::radians(glm::vec3(10.0f, 0, 12.0f))));
        }
        return root;
    }
}
