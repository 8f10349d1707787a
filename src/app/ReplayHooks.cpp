/*
 * Defines the shared hook table; its hooks start out empty.
 */
#include "app/ReplayHooks.h"

ReplayHooks ReplayHookTable;
