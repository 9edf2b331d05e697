#pragma once

// A fixture of the folder order check: this floor reaches up to the next.
#include "Top/Top.h"
