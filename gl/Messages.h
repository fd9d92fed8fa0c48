// The sink has its own floor, messages/; a file that still names it here
// reaches the same one.
#pragma once

#include "messages/Messages.h"
