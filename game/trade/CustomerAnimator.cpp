#include "game/trade/CustomerAnimator.h"
