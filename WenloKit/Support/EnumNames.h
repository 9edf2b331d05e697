#pragma once

// The name tables live with the wire types, which cannot depend on the core
// library; the core library's records use the same header.
#include "WenloAPI/Runtime/EnumNames.h"
