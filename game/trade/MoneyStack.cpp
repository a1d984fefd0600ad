#include "game/trade/MoneyStack.h"

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tweens.h"
#include "game/core/pools/PoolObject.h"
#include "game/core/save/SLS.h"
#include "game/core/save/SaveLoadData.h"
#include "game/trade/CoinsAnimator.h"

#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>

void MoneyStack::Reflect(Engine::TypeBuilder<MoneyStack>& type)
{
    type.Field("moneyPerBucks", &MoneyStack::moneyPerBucks)
        .Field("itemHolder", &MoneyStack::itemHolder)
        .Field("presetPositions", &MoneyStack::presetPositions)
        .Field("moveItemDuration", &MoneyStack::moveItemDuration)
        .Field("jumpPower", &MoneyStack::jumpPower)
        .Field("moveItemEase", &MoneyStack::moveItemEase)
        .Field("moveCooldown", &MoneyStack::moveCooldown)
        .Field("removeElevation", &MoneyStack::removeElevation)
        .Field("removeDuration", &MoneyStack::removeDuration)
        .Field("removeCooldown", &MoneyStack::removeCooldown)
        .Field("removeCurve", &MoneyStack::removeCurve);
}

void MoneyStack::Credit(int coins) const
{
    if (SaveLoadData* data = SLS::Data())
        data->Game.Coins.SetValue(data->Game.Coins.Value() + coins);
}

void MoneyStack::AddItem(Engine::GameObject* item)
{
    Engine::GameObject* one[1] = {item};
    AddItem(std::span<Engine::GameObject* const>(one, 1));
}

void MoneyStack::AddItem(std::span<Engine::GameObject* const> items)
{
    Engine::GameObject* holder = itemHolder.Get();
    for (size_t i = 0; i < items.size(); ++i)
    {
        Engine::GameObject* item = items[i];
        if (item == nullptr || item->IsDestroyed())
            continue;
        if (stackedItems.size() >= presetPositions.size())
        {
            // Every slot is taken: the note is worth one coin at once. Its object goes too, or an
            // unattended counter would pile up notes without end.
            Credit(1);
            PoolObject::Release(*item);
            continue;
        }
        Engine::GameObject* slot = presetPositions[stackedItems.size()].Get();
        Engine::Transform& transform = item->GetTransform();
        if (holder != nullptr)
            transform.SetParent(&holder->GetTransform(), true);
        if (slot != nullptr)
        {
            Engine::Tweens::Kill(item);
            Engine::Transform& place = slot->GetTransform();
            Engine::Tweens::Jump(transform, place.Position(), jumpPower, 1, moveItemDuration)->SetEase(moveItemEase);
            Engine::Tweens::Rotate(transform, place.Rotation(), moveItemDuration)
                ->SetEase(moveItemEase)
                .SetDelay(moveCooldown * static_cast<float>(i));
        }
        if (stackedItems.capacity() == 0)
            stackedItems.reserve(presetPositions.size());
        stackedItems.emplace_back(item);
    }
}

void MoneyStack::CollectAllMoney()
{
    Engine::World& world = GetWorld();
    Engine::Random& random = world.GetRandom();
    const Engine::AnimationCurve curve = removeCurve.Empty() ? Engine::AnimationCurve::Linear(0, 0, 1, 1) : removeCurve;
    for (int index = static_cast<int>(stackedItems.size()) - 1; index >= 0; --index)
    {
        Engine::GameObject* note = stackedItems[static_cast<size_t>(index)].Get();
        if (note == nullptr)
            continue;
        Engine::Transform& transform = note->GetTransform();
        Engine::Tweens::Kill(note);
        // A uniform random orientation (Shoemake's method).
        float u1 = random.Value(), u2 = random.Value() * glm::two_pi<float>(), u3 = random.Value() * glm::two_pi<float>();
        float a = std::sqrt(1.0f - u1), b = std::sqrt(u1);
        glm::quat spin(a * std::cos(u2), a * std::sin(u2), b * std::sin(u3), b * std::cos(u3));

        auto sequence = Engine::Tweens::CreateSequence();
        sequence->SetTarget(note);
        auto rise = Engine::Tweens::Move(transform, transform.Position() + glm::vec3(0, removeElevation, 0), removeDuration);
        rise->SetEase(Engine::Ease::OutCubic);
        auto shrink = Engine::Tweens::Scale(transform, glm::vec3(0.0f), removeDuration);
        shrink->SetEase(curve);
        auto turn = Engine::Tweens::Rotate(transform, spin, removeDuration);
        turn->SetEase(curve);
        sequence->Append(rise).Join(shrink).Join(turn);
        int coins = moneyPerBucks;
        Engine::Ref<Engine::GameObject> banknote(note);
        sequence->AppendCallback(
            [banknote, coins]
            {
                Engine::GameObject* live = banknote.Get();
                if (live == nullptr)
                    return;
                Engine::World& owner = live->GetWorld();
                glm::vec2 screen(0.0f);
                if (Engine::Camera* camera = Engine::Camera::Main(owner))
                {
                    auto* input = owner.GetService<Engine::Input>();
                    int width = input != nullptr ? input->ScreenWidth() : 540, height = input != nullptr ? input->ScreenHeight() : 960;
                    glm::vec3 point = camera->WorldToScreenPoint(live->GetTransform().Position(), width, height);
                    screen = glm::vec2(point.x, point.y);
                }
                PoolObject::Release(*live);
                auto credit = [coins]
                {
                    if (SaveLoadData* data = SLS::Data())
                        data->Game.Coins.SetValue(data->Game.Coins.Value() + coins);
                };
                if (CoinsAnimator* coinsAnimator = CoinsAnimator::Instance())
                    coinsAnimator->Animate(screen, 1, credit);
                else
                    credit();  // nothing to fly with: the money is still the player's
            });
        sequence->SetDelay(removeCooldown * static_cast<float>(index));
    }
    // Emptied before any note has moved, so new notes start again from the bottom slot.
    stackedItems.clear();
}
