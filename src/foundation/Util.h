#pragma once
// The Util helpers, one header per area; include the area you need, or this
// header for all of them.
#include "foundation/Loggin.h"
#include "foundation/UtilBinary.h"
#include "foundation/UtilCompression.h"
#include "foundation/UtilAlerts.h"
