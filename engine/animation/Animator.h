#pragma once

#include "engine/animation/BonePose.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace Engine
{
    class AnimationClip;
    class AnimatorController;
    struct AnimatorCondition;
    class GameObject;
    template <class T>
    class TypeBuilder;

    // Plays an AnimatorController on the bones found by name under its object. Runs in LateUpdate,
    // after gameplay code set this frame's parameters, and writes only the channels its clips animate.
    class Animator : public Component
    {
    public:
        Animator();
        ~Animator() override;

        static void Reflect(TypeBuilder<Animator>& type);
        static int StringToHash(std::string_view name);

        void SetController(std::shared_ptr<const AnimatorController> controller);
        const std::shared_ptr<const AnimatorController>& Controller() const { return controller; }
        // Finds the bones again and re-reads their rest pose from where they stand now.
        void Rebind();
        // Back to how it stood when built: default parameters and states, bones at rest, no
        // rag-doll, rig pose or blend shapes. For a character taken again from a pool.
        void ResetToDefaults();

        void SetFloat(std::string_view name, float value) { SetFloat(StringToHash(name), value); }
        void SetFloat(int id, float value);
        float GetFloat(std::string_view name) const { return GetFloat(StringToHash(name)); }
        float GetFloat(int id) const;
        void SetInteger(std::string_view name, int value) { SetInteger(StringToHash(name), value); }
        void SetInteger(int id, int value);
        int GetInteger(std::string_view name) const { return GetInteger(StringToHash(name)); }
        int GetInteger(int id) const;
        void SetBool(std::string_view name, bool value) { SetBool(StringToHash(name), value); }
        void SetBool(int id, bool value);
        bool GetBool(std::string_view name) const { return GetBool(StringToHash(name)); }
        bool GetBool(int id) const;
        void SetTrigger(std::string_view name) { SetTrigger(StringToHash(name)); }
        void SetTrigger(int id);
        void ResetTrigger(std::string_view name) { ResetTrigger(StringToHash(name)); }
        void ResetTrigger(int id);
        bool IsTriggerSet(int id) const;

        float Speed() const { return speed; }
        void SetSpeed(float value) { speed = value < 0.0f ? 0.0f : value; }
        // Poses every Nth frame only (N = 1: every frame), catching up on the time in between:
        // a cheaper pose for characters far from the camera. Animators sharing an interval are
        // spread over its frames.
        void SetEvaluationInterval(int frames) { evaluationInterval = frames < 1 ? 1 : frames; }
        int EvaluationInterval() const { return evaluationInterval; }
        int LayerCount() const { return static_cast<int>(layers.size()); }
        // -1 when the controller has no layer of that name.
        int GetLayerIndex(const std::string& name) const;
        float GetLayerWeight(int layer) const;
        void SetLayerWeight(int layer, float weight);
        const std::string& CurrentStateName(int layer) const;
        float CurrentNormalizedTime(int layer) const;
        bool IsInTransition(int layer) const;
        // Jumps to a state without a blend; false when the layer has none of that name.
        bool Play(const std::string& state, int layer = 0);

        // A held pose (aim, carry) laid over the result by a 0..1 weight; sampled at its first frame.
        void SetRigPose(std::shared_ptr<const AnimationClip> pose);
        float RigWeight() const { return rigWeight; }
        void SetRigWeight(float weight);

        // Named 0..1 weights for a renderer's blend shapes.
        void SetBlendShapeWeight(const std::string& name, float weight);
        float GetBlendShapeWeight(const std::string& name) const;
        const std::map<std::string, float>& BlendShapeWeights() const { return blendShapes; }

        // While on, the state machine keeps time but the bones belong to physics.
        bool Ragdoll() const { return ragdoll; }
        void SetRagdoll(bool value) { ragdoll = value; }

        // Advances by deltaTime (before the speed multiplier) and writes the pose; LateUpdate calls it.
        // In a world that draws no frames LateUpdate only advances the states: the pose is written
        // when the animator is switched off (a rag-doll starts from it) or the world draws again.
        void Evaluate(float deltaTime);
        bool PoseIsStale() const { return poseStale; }
        // Writes the pose now if the states moved on since it was last written; call before reading the bones.
        void FlushPose();
        // The same for the animator nearest above a bone.
        static void FlushPoseOf(Transform& bone);

        void Awake() override;
        void LateUpdate() override;
        void OnDisable() override;

    private:
        struct Bone
        {
            Ref<GameObject> Object;
            BonePose Rest;
            bool Position = false, Rotation = false, Scale = false;  // channels some clip drives
        };
        struct ParameterValue
        {
            float Float = 0.0f;
            int Int = 0;
            bool Bool = false;
        };
        struct LayerState
        {
            int State = 0;
            float Time = 0.0f;
            int Previous = -1;
            float PreviousTime = 0.0f;
            float Elapsed = 0.0f;
            float Duration = 0.0f;
            float Weight = 1.0f;
            std::vector<bool> Mask;  // per bone
        };

        void Rebind(bool keepRestPose);
        const std::vector<int>& Binding(const AnimationClip* clip);
        void Sample(const AnimationClip* clip, float time, std::vector<BonePose>& pose);
        ParameterValue* Find(int id, int type, const char* action);
        const ParameterValue* Find(int id, int type) const;
        bool ConditionsHold(const std::vector<AnimatorCondition>& conditions) const;
        void Consume(const std::vector<AnimatorCondition>& conditions);
        void StepLayer(size_t index, float deltaTime);
        void StepStates(float deltaTime);
        void WritePose();
        float NormalizedTime(int layer, int state, float time) const;

        std::shared_ptr<const AnimatorController> controller;
        std::shared_ptr<const AnimationClip> rigPose;
        std::string controllerPath;
        std::vector<Bone> bones;
        std::map<std::string, int> boneIndex;
        std::map<const AnimationClip*, std::vector<int>> bindings;
        std::vector<ParameterValue> parameters;
        std::vector<LayerState> layers;
        std::vector<BonePose> pose, layerPose, sourcePose;
        std::map<std::string, float> blendShapes;
        std::set<int> warned;
        float speed = 1.0f;
        int evaluationInterval = 1;
        float pendingTime = 0.0f;
        float rigWeight = 0.0f;
        bool ragdoll = false;
        bool poseStale = false;  // the states moved on since the pose was last written
    };
}
