#include "game/trade/PaymentTrigger.h"
