#include "combine/KeyReport.h"
