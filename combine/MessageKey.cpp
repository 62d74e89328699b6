#include "combine/MessageKey.h"
