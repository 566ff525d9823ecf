#pragma once
// The Util helpers, one header per area; include the area you need, or this
// header for all of them.
#include "foundation/Loggin.h"
#include "foundation/UtilBinary.h"
#include "foundation/UtilCompression.h"
#include "foundation/UtilAlerts.h"
#include "foundation/UtilStrings.h"
#include "foundation/UtilKeyNames.h"
#include "foundation/UtilFileTypes.h"
#include "foundation/UtilVersion.h"
#include "foundation/UtilFiles.h"
#include "foundation/UserFolders.h"
#include "foundation/UtilDesktop.h"
#include "foundation/UtilGUIHooks.h"
#include "foundation/UtilMath.h"
#include "foundation/UtilXml.h"
#include "foundation/UtilFalseDrag.h"
