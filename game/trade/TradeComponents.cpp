/*
 * Ties the trade component classes to their string names in the component registry.
 */
#include "game/trade/TradeComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/trade/CoinsAnimator.h"
#include "game/trade/Customer.h"
#include "game/trade/CustomerAnimator.h"
#include "game/trade/CustomerClothesController.h"
#include "game/trade/CustomerManager.h"
#include "game/trade/CustomerUI.h"
#include "game/trade/MoneyStack.h"
#include "game/trade/PaymentTrigger.h"
#include "game/trade/SellController.h"
#include "game/trade/SellPoint.h"

void TradeComponents::Register(Engine::ComponentRegistry& registry)
{
    // The name is a literal, independent of the template argument: renaming a class does not
    // change the name it is registered under. Keep the two in step, and leave a name alone while
    // data still refers to it.
    registry.Register<PaymentTrigger>("PaymentTrigger");
    registry.Register<SellController>("SellController");
    registry.Register<SellPoint>("SellPoint");
    registry.Register<Customer>("Customer");
    registry.Register<CustomerManager>("CustomerManager");
    registry.Register<CustomerAnimator>("CustomerAnimator");
    registry.Register<CustomerClothesController>("CustomerClothesController");
    registry.Register<CustomerUI>("CustomerUI");
    registry.Register<MoneyStack>("MoneyStack");
    registry.Register<CoinsAnimator>("CoinsAnimator");
}
