#include "engine/animation/Animator.h"

#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimatorController.h"
#include "engine/animation/AnimatorControllerCache.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/ProjectSettings.h"

#include <algorithm>

namespace Engine
{
    namespace
    {
        // The table is indexed by AnimatorParameterType cast to int, so its order has to follow
        // that enum. An index outside 0..3 gives "?" instead of reading past the table.
        const char* ParameterTypeName(int type)
        {
            static const char* names[] = {"float", "int", "bool", "trigger"};
            return type >= 0 && type < 4 ? names[type] : "?";
        }

        // Searches depth first and tests an object before its children, the root included. When
        // several objects share a name, the first one met in that order wins; null means none has
        // it.
        GameObject* FindByName(GameObject& root, const std::string& name)
        {
            if (root.Name() == name)
                return &root;
            for (Transform* child : root.GetTransform().Children())
                if (GameObject* found = FindByName(child->GetGameObject(), name))
                    return found;
            return nullptr;
        }

        // CurrentStateName returns a reference, so the answer for a bad layer index needs a string
        // that outlives the call.
        const std::string NoState;
    }

    Animator::Animator() = default;
    Animator::~Animator() = default;

    void Animator::Reflect(TypeBuilder<Animator>& type)
    {
        // Only these two fields are registered; bones, layers and parameter values are built again
        // from the controller.
        type.Field("controller", &Animator::controllerPath).Field("speed", &Animator::speed);
    }

    // A 32-bit FNV-1a hash: each byte is xored in before the multiplication, which wraps as
    // unsigned arithmetic. The loop reads unsigned char so that bytes above 127 give the same id
    // whether or not plain char is signed. Ids have to come from this function to match what
    // FindParameter is asked for by the overloads that take a name.
    int Animator::StringToHash(std::string_view name)
    {
        uint32_t hash = 2166136261u;
        for (unsigned char c : name)
            hash = (hash ^ c) * 16777619u;
        return static_cast<int>(hash);
    }

    void Animator::Awake()
    {
        speed = std::max(speed, 0.0f);
        if (controller || controllerPath.empty())
            return;
        std::string error;
        // Scene files name the controller inside the asset folder, wherever the game was started from.
        std::string path = controllerPath;
        if (const auto* project = GetWorld().GetService<ProjectSettings>())
        {
            auto resolved = project->Resolve(controllerPath);
            if (!resolved)
            {
                Log::Error("Animator on '" + GetGameObject().Name() + "': controller '" + controllerPath +
                               "' is not a path inside the asset folder",
                           &GetGameObject());
                return;
            }
            path = *resolved;
        }
        std::shared_ptr<const AnimatorController> loaded;
        if (auto* cache = GetWorld().GetService<AnimatorControllerCache>())
            loaded = cache->Load(path, error);
        else if (auto own = std::make_shared<AnimatorController>(); AnimatorController::LoadFromFile(path, *own, error))
            loaded = std::move(own);
        if (!loaded)
        {
            Log::Error("Animator on '" + GetGameObject().Name() + "': " + error, &GetGameObject());
            return;
        }
        SetController(std::move(loaded));
    }

    void Animator::SetController(std::shared_ptr<const AnimatorController> value)
    {
        controller = std::move(value);
        parameters.clear();
        layers.clear();
        if (controller)
        {
            // One value per controller parameter in the same order, so an index from FindParameter
            // fits both lists.
            for (const auto& parameter : controller->Parameters)
                parameters.push_back(ParameterValue{parameter.DefaultFloat, parameter.DefaultInt, parameter.DefaultBool});
            for (const auto& layer : controller->Layers)
            {
                LayerState state;
                state.State = layer.DefaultState;
                state.Weight = std::clamp(layer.DefaultWeight, 0.0f, 1.0f);
                layers.push_back(std::move(state));
            }
        }
        // This comes last because Rebind reads the new controller's clips and sizes a mask for
        // each entry in layers.
        Rebind();
    }

    void Animator::Rebind() { Rebind(false); }

    void Animator::ResetToDefaults()
    {
        if (controller)
        {
            for (size_t i = 0; i < parameters.size() && i < controller->Parameters.size(); ++i)
            {
                const auto& parameter = controller->Parameters[i];
                parameters[i] = ParameterValue{parameter.DefaultFloat, parameter.DefaultInt, parameter.DefaultBool};
            }
            for (size_t i = 0; i < layers.size() && i < controller->Layers.size(); ++i)
            {
                LayerState& layer = layers[i];
                layer.State = controller->Layers[i].DefaultState;
                layer.Time = 0.0f;
                layer.Previous = -1;
                layer.PreviousTime = 0.0f;
                layer.Elapsed = 0.0f;
                layer.Duration = 0.0f;
                layer.Weight = std::clamp(controller->Layers[i].DefaultWeight, 0.0f, 1.0f);
            }
        }
        for (const Bone& bone : bones)
            if (GameObject* object = bone.Object.Get())
            {
                Transform& transform = object->GetTransform();
                transform.SetLocalPosition(bone.Rest.Position);
                transform.SetLocalRotation(bone.Rest.Rotation);
                transform.SetLocalScale(bone.Rest.Scale);
            }
        rigPose.reset();
        rigWeight = 0.0f;
        blendShapes.clear();
        ragdoll = false;
        pendingTime = 0.0f;
        poseStale = false;
    }

    void Animator::Rebind(bool keepRestPose)
    {
        // Bones already driven keep their rest pose: their transforms now hold animated values.
        std::map<const GameObject*, BonePose> restPoses;
        if (keepRestPose)
            for (const Bone& bone : bones)
                if (const GameObject* object = bone.Object.Get())
                    restPoses[object] = bone.Rest;
        bones.clear();
        boneIndex.clear();
        bindings.clear();
        GameObject& root = GetGameObject();
        auto addTracks = [&](const AnimationClip& clip)
        {
            for (const BoneTrack& track : clip.Tracks)
            {
                auto known = boneIndex.find(track.Bone);
                int index = known == boneIndex.end() ? -1 : known->second;
                if (known == boneIndex.end())
                {
                    GameObject* object = FindByName(root, track.Bone);
                    if (object == nullptr)
                    {
                        Log::Warning("Animator on '" + root.Name() + "': clip '" + clip.Name + "' animates bone '" + track.Bone +
                                         "', which is not under it",
                                     &root);
                        boneIndex[track.Bone] = -1;
                        continue;
                    }
                    const Transform& transform = object->GetTransform();
                    index = static_cast<int>(bones.size());
                    auto rest = restPoses.find(object);
                    bones.push_back(Bone{object, rest != restPoses.end() ? rest->second
                                                                         : BonePose{transform.LocalPosition(), transform.LocalRotation(),
                                                                                    transform.LocalScale()}});
                    boneIndex[track.Bone] = index;
                }
                if (index < 0)
                    continue;
                Bone& bone = bones[static_cast<size_t>(index)];
                bone.Position |= !track.Positions.empty();
                bone.Rotation |= !track.Rotations.empty();
                bone.Scale |= !track.Scales.empty();
            }
        };
        if (controller)
            for (const auto& [name, clip] : controller->Clips)
                addTracks(*clip);
        if (rigPose)
            addTracks(*rigPose);

        for (size_t i = 0; controller && i < layers.size(); ++i)
        {
            const AnimatorLayer& data = controller->Layers[i];
            LayerState& layer = layers[i];
            layer.Mask.assign(bones.size(), data.Mask.empty());
            for (const std::string& name : data.Mask)
            {
                GameObject* maskRoot = FindByName(root, name);
                if (maskRoot == nullptr)
                {
                    Log::Warning("Animator on '" + root.Name() + "': layer '" + data.Name + "' masks bone '" + name +
                                     "', which is not under it",
                                 &root);
                    continue;
                }
                for (size_t b = 0; b < bones.size(); ++b)
                    if (GameObject* object = bones[b].Object.Get();
                        object != nullptr && (object == maskRoot || object->GetTransform().IsChildOf(&maskRoot->GetTransform())))
                        layer.Mask[b] = true;
            }
        }
        pose.resize(bones.size());
        // Blending copies the pose into these: sized with the rig, not on the first evaluation.
        layerPose.resize(bones.size());
        sourcePose.resize(bones.size());
        // Every clip is bound with the rig, not on the frame it first plays.
        if (controller)
            for (const auto& [name, clip] : controller->Clips)
                if (clip)
                    Binding(clip.get());
    }

    // Gives the bone index for each track of a clip, in track order, with -1 for a track without a
    // bone. Tracks Hips, Tail and Head with no Tail in the hierarchy could give 0, -1, 1. The
    // result is worked out once per clip; the reference survives later insertions into the map but
    // not a Rebind.
    const std::vector<int>& Animator::Binding(const AnimationClip* clip)
    {
        auto found = bindings.find(clip);
        if (found != bindings.end())
            return found->second;
        std::vector<int> binding;
        for (const BoneTrack& track : clip->Tracks)
        {
            auto bone = boneIndex.find(track.Bone);
            binding.push_back(bone == boneIndex.end() ? -1 : bone->second);
        }
        return bindings.emplace(clip, std::move(binding)).first->second;
    }

    // Overwrites only the bones and channels the clip has keys for, so the caller must fill target
    // first with the pose that should show through. A state without a clip leaves target as it
    // was.
    void Animator::Sample(const AnimationClip* clip, float time, std::vector<BonePose>& target)
    {
        if (clip == nullptr)
            return;
        const std::vector<int>& binding = Binding(clip);
        for (size_t track = 0; track < binding.size(); ++track)
            if (binding[track] >= 0)
                clip->SampleTrack(track, time, target[static_cast<size_t>(binding[track])]);
    }

    // The lookup behind the setters. It returns null when the parameter is absent or of another
    // type, and the setter then does nothing. The warned set holds hashes, so a call repeated each
    // frame logs once per id on this Animator, whichever setter made it.
    Animator::ParameterValue* Animator::Find(int id, int type, const char* action)
    {
        const int index = controller ? controller->FindParameter(id) : -1;
        if (index < 0)
        {
            if (warned.insert(id).second)
                Log::Warning("Animator on '" + GetGameObject().Name() + "': " + action + ": the controller has no parameter with hash " +
                                 std::to_string(id),
                             &GetGameObject());
            return nullptr;
        }
        const AnimatorParameter& parameter = controller->Parameters[static_cast<size_t>(index)];
        if (static_cast<int>(parameter.Type) != type)
        {
            if (warned.insert(id).second)
                Log::Warning("Animator on '" + GetGameObject().Name() + "': " + action + ": parameter '" + parameter.Name + "' is a " +
                                 ParameterTypeName(static_cast<int>(parameter.Type)) + ", not a " + ParameterTypeName(type),
                             &GetGameObject());
            return nullptr;
        }
        return &parameters[static_cast<size_t>(index)];
    }

    // The lookup behind the getters: the same checks without a log, so a wrong name or type reads
    // as zero or false.
    const Animator::ParameterValue* Animator::Find(int id, int type) const
    {
        const int index = controller ? controller->FindParameter(id) : -1;
        if (index < 0 || static_cast<int>(controller->Parameters[static_cast<size_t>(index)].Type) != type)
            return nullptr;
        return &parameters[static_cast<size_t>(index)];
    }

    void Animator::SetFloat(int id, float value)
    {
        if (ParameterValue* p = Find(id, static_cast<int>(AnimatorParameterType::Float), "SetFloat"))
            p->Float = value;
    }
    float Animator::GetFloat(int id) const
    {
        const ParameterValue* p = Find(id, static_cast<int>(AnimatorParameterType::Float));
        return p ? p->Float : 0.0f;
    }
    void Animator::SetInteger(int id, int value)
    {
        if (ParameterValue* p = Find(id, static_cast<int>(AnimatorParameterType::Int), "SetInteger"))
            p->Int = value;
    }
    int Animator::GetInteger(int id) const
    {
        const ParameterValue* p = Find(id, static_cast<int>(AnimatorParameterType::Int));
        return p ? p->Int : 0;
    }
    void Animator::SetBool(int id, bool value)
    {
        if (ParameterValue* p = Find(id, static_cast<int>(AnimatorParameterType::Bool), "SetBool"))
            p->Bool = value;
    }
    bool Animator::GetBool(int id) const
    {
        const ParameterValue* p = Find(id, static_cast<int>(AnimatorParameterType::Bool));
        return p ? p->Bool : false;
    }
    // A trigger is kept in the Bool slot and stays set across frames until a transition consumes
    // it, ResetTrigger clears it or SetController resets the values.
    void Animator::SetTrigger(int id)
    {
        if (ParameterValue* p = Find(id, static_cast<int>(AnimatorParameterType::Trigger), "SetTrigger"))
            p->Bool = true;
    }
    void Animator::ResetTrigger(int id)
    {
        if (ParameterValue* p = Find(id, static_cast<int>(AnimatorParameterType::Trigger), "ResetTrigger"))
            p->Bool = false;
    }
    bool Animator::IsTriggerSet(int id) const
    {
        const ParameterValue* p = Find(id, static_cast<int>(AnimatorParameterType::Trigger));
        return p ? p->Bool : false;
    }

    int Animator::GetLayerIndex(const std::string& name) const
    {
        if (controller == nullptr)
            return -1;
        for (size_t i = 0; i < controller->Layers.size(); ++i)
            if (controller->Layers[i].Name == name)
                return static_cast<int>(i);
        return -1;
    }

    float Animator::GetLayerWeight(int layer) const
    {
        return layer >= 0 && layer < LayerCount() ? layers[static_cast<size_t>(layer)].Weight : 0.0f;
    }

    void Animator::SetLayerWeight(int layer, float weight)
    {
        if (layer >= 0 && layer < LayerCount())
            layers[static_cast<size_t>(layer)].Weight = std::clamp(weight, 0.0f, 1.0f);
    }

    // A valid layer yields a reference into the controller's own data, so copy the string if it
    // must outlive a controller change. During a cross-fade this is already the state being
    // entered.
    const std::string& Animator::CurrentStateName(int layer) const
    {
        if (layer < 0 || layer >= LayerCount())
            return NoState;
        return controller->Layers[static_cast<size_t>(layer)].States[static_cast<size_t>(layers[static_cast<size_t>(layer)].State)].Name;
    }

    // Divides by the clip length without wrapping, so loops count up: 5 seconds into a 2 second
    // clip gives 2.5, halfway through the third pass. A state without a clip reports plain
    // seconds.
    float Animator::NormalizedTime(int layer, int state, float time) const
    {
        const AnimationClip* clip = controller->Layers[static_cast<size_t>(layer)].States[static_cast<size_t>(state)].Clip.get();
        return clip != nullptr ? time / clip->Length : time;
    }

    float Animator::CurrentNormalizedTime(int layer) const
    {
        if (layer < 0 || layer >= LayerCount())
            return 0.0f;
        const LayerState& state = layers[static_cast<size_t>(layer)];
        return NormalizedTime(layer, state.State, state.Time);
    }

    // Previous doubles as the flag for a running cross-fade; -1 means there is none.
    bool Animator::IsInTransition(int layer) const
    {
        return layer >= 0 && layer < LayerCount() && layers[static_cast<size_t>(layer)].Previous >= 0;
    }

    // An unknown state or layer changes nothing. Otherwise the state restarts from zero, even if
    // it was already playing, and clearing Previous drops a cross-fade in progress.
    bool Animator::Play(const std::string& state, int layer)
    {
        if (layer < 0 || layer >= LayerCount())
            return false;
        const int index = controller->Layers[static_cast<size_t>(layer)].FindState(state);
        if (index < 0)
            return false;
        LayerState& current = layers[static_cast<size_t>(layer)];
        current.State = index;
        current.Time = 0.0f;
        current.Previous = -1;
        return true;
    }

    void Animator::SetRigPose(std::shared_ptr<const AnimationClip> value)
    {
        rigPose = std::move(value);
        // Bones already bound hold animated values at this point. Reading them again would bake
        // the current frame into the rest pose, hence the request to keep it.
        Rebind(true);
    }

    void Animator::SetRigWeight(float weight) { rigWeight = std::clamp(weight, 0.0f, 1.0f); }

    void Animator::SetBlendShapeWeight(const std::string& name, float weight) { blendShapes[name] = std::clamp(weight, 0.0f, 1.0f); }

    float Animator::GetBlendShapeWeight(const std::string& name) const
    {
        auto found = blendShapes.find(name);
        // A name that was not set reads as 0, without adding an entry to the map.
        return found == blendShapes.end() ? 0.0f : found->second;
    }

    // All conditions must hold, and an empty list holds at once, which lets a transition depend on
    // exit time alone. Parameter is an index here, not a name hash.
    bool Animator::ConditionsHold(const std::vector<AnimatorCondition>& conditions) const
    {
        for (const AnimatorCondition& condition : conditions)
        {
            const ParameterValue& value = parameters[static_cast<size_t>(condition.Parameter)];
            const bool isInt = controller->Parameters[static_cast<size_t>(condition.Parameter)].Type == AnimatorParameterType::Int;
            const float number = isInt ? static_cast<float>(value.Int) : value.Float;
            bool holds = false;
            switch (condition.Mode)
            {
            // True and Trigger test the same flag; they differ in Consume, which clears it only
            // for Trigger.
            case AnimatorConditionMode::True:
            case AnimatorConditionMode::Trigger:
                holds = value.Bool;
                break;
            case AnimatorConditionMode::False:
                holds = !value.Bool;
                break;
            case AnimatorConditionMode::Greater:
                holds = number > condition.Threshold;
                break;
            case AnimatorConditionMode::Less:
                holds = number < condition.Threshold;
                break;
            case AnimatorConditionMode::Equals:
                holds = value.Int == static_cast<int>(condition.Threshold);
                break;
            case AnimatorConditionMode::NotEquals:
                holds = value.Int != static_cast<int>(condition.Threshold);
                break;
            }
            if (!holds)
                return false;
        }
        return true;
    }

    // Called only for the transition that was chosen, so a trigger tested by a transition that
    // failed on another condition stays set for later.
    void Animator::Consume(const std::vector<AnimatorCondition>& conditions)
    {
        for (const AnimatorCondition& condition : conditions)
            if (condition.Mode == AnimatorConditionMode::Trigger)
                parameters[static_cast<size_t>(condition.Parameter)].Bool = false;
    }

    // Picks at most one transition, then advances the layer's clocks. Transitions are judged on
    // the time reached by the previous step, before deltaTime is added.
    void Animator::StepLayer(size_t index, float deltaTime)
    {
        const AnimatorLayer& data = controller->Layers[index];
        LayerState& layer = layers[index];
        // A cross-fade runs to its end before the next transition is looked at.
        if (layer.Previous < 0)
        {
            const AnimatorTransition* chosen = nullptr;
            // The first pass looks at any-state transitions only, the second at those leaving the
            // current state, so any-state ones win regardless of their place in the list. Within a
            // pass the first match is taken, which makes list order the priority.
            for (int pass = 0; pass < 2 && chosen == nullptr; ++pass)
            {
                for (const AnimatorTransition& transition : data.Transitions)
                {
                    const bool any = transition.From == AnimatorTransition::AnyState;
                    if (pass == 0 ? !any : transition.From != layer.State)
                        continue;
                    // Without this check, an any-state transition on a bool that stays true would
                    // keep restarting its own target.
                    if (any && transition.To == layer.State && !transition.CanTransitionToSelf)
                        continue;
                    // Exit time counts in clip lengths: 0.9 on a 2 second clip holds the
                    // transition back until 1.8 seconds. Any-state transitions ignore it.
                    if (transition.HasExitTime && !any &&
                        NormalizedTime(static_cast<int>(index), layer.State, layer.Time) < transition.ExitTime)
                        continue;
                    if (!ConditionsHold(transition.Conditions))
                        continue;
                    chosen = &transition;
                    break;
                }
            }
            if (chosen != nullptr)
            {
                Consume(chosen->Conditions);
                // A duration of zero is a hard cut. Otherwise the outgoing state and its time are
                // saved here, before State and Time are overwritten below.
                if (chosen->Duration > 0.0f)
                {
                    layer.Previous = layer.State;
                    layer.PreviousTime = layer.Time;
                    layer.Elapsed = 0.0f;
                    layer.Duration = chosen->Duration;
                }
                layer.State = chosen->To;
                layer.Time = 0.0f;
            }
        }
        // A state entered just above already receives this step, so it does not spend a frame at
        // time zero.
        layer.Time += deltaTime * data.States[static_cast<size_t>(layer.State)].Speed;
        if (layer.Previous >= 0)
        {
            // The outgoing state keeps playing at its own speed while it fades. Elapsed ignores
            // state speeds but does include the Animator's: at speed 2, a 0.4 second fade takes
            // 0.2 seconds.
            layer.PreviousTime += deltaTime * data.States[static_cast<size_t>(layer.Previous)].Speed;
            layer.Elapsed += deltaTime;
            if (layer.Elapsed >= layer.Duration)
                layer.Previous = -1;
        }
    }

    void Animator::Evaluate(float deltaTime)
    {
        if (!controller)
            return;
        StepStates(deltaTime);
        // A rag-doll's bones follow physics: the states move on, but no pose is written, so none is sampled.
        if (!ragdoll)
            WritePose();
    }

    void Animator::StepStates(float deltaTime)
    {
        const float step = std::max(deltaTime, 0.0f) * speed;
        for (size_t i = 0; i < layers.size(); ++i)
            StepLayer(i, step);
    }

    void Animator::WritePose()
    {
        poseStale = false;
        for (size_t b = 0; b < bones.size(); ++b)
            pose[b] = bones[b].Rest;
        for (size_t i = 0; i < layers.size(); ++i)
        {
            const LayerState& layer = layers[i];
            if (layer.Weight <= 0.0f)
                continue;
            const AnimatorLayer& data = controller->Layers[i];
            layerPose = pose;
            Sample(data.States[static_cast<size_t>(layer.State)].Clip.get(), layer.Time, layerPose);
            if (layer.Previous >= 0)
            {
                sourcePose = pose;
                Sample(data.States[static_cast<size_t>(layer.Previous)].Clip.get(), layer.PreviousTime, sourcePose);
                const float blend = layer.Elapsed / layer.Duration;
                for (size_t b = 0; b < bones.size(); ++b)
                    layerPose[b] = BonePose::Blend(sourcePose[b], layerPose[b], blend);
            }
            for (size_t b = 0; b < bones.size(); ++b)
                if (layer.Mask[b])
                    pose[b] = BonePose::Blend(pose[b], layerPose[b], layer.Weight);
        }
        if (rigPose && rigWeight > 0.0f)
        {
            layerPose = pose;
            Sample(rigPose.get(), 0.0f, layerPose);
            for (size_t b = 0; b < bones.size(); ++b)
                pose[b] = BonePose::Blend(pose[b], layerPose[b], rigWeight);
        }

        for (size_t b = 0; b < bones.size(); ++b)
        {
            GameObject* object = bones[b].Object.Get();
            if (object == nullptr)
                continue;
            Transform& transform = object->GetTransform();
            if (bones[b].Position)
                transform.SetLocalPosition(pose[b].Position);
            if (bones[b].Rotation)
                transform.SetLocalRotation(pose[b].Rotation);
            if (bones[b].Scale)
                transform.SetLocalScale(pose[b].Scale);
        }
    }

    void Animator::LateUpdate()
    {
        pendingTime += GetWorld().GetTime().DeltaTime();
        const uint64_t phase = static_cast<uint64_t>(GetWorld().GetTime().FrameCount()) + static_cast<uint32_t>(GetInstanceID());
        if (evaluationInterval > 1 && phase % static_cast<uint64_t>(evaluationInterval) != 0)
            return;
        if (GetWorld().DrawsFrames())
            Evaluate(pendingTime);
        else if (controller)
        {
            // Nothing is drawn: the states keep time, the pose waits until something needs it.
            StepStates(pendingTime);
            poseStale = !ragdoll;
        }
        pendingTime = 0.0f;
    }

    void Animator::OnDisable()
    {
        // Switched off (a rag-doll taking over, say): the bones stay where this frame's states put them.
        if (!IsDestroyed())
            FlushPose();
    }

    void Animator::FlushPose()
    {
        if (poseStale && controller && !ragdoll)
            WritePose();
    }

    void Animator::FlushPoseOf(Transform& bone)
    {
        for (Transform* at = &bone; at != nullptr; at = at->Parent())
            if (auto* animator = at->GetGameObject().GetComponent<Animator>())
            {
                animator->FlushPose();
                return;
            }
    }
}
