#pragma once

// Declares `name` as a pointer of the platform library function's own type, null until
// PlatformLibraries fills it.
#define KNOCKABOUT_PLATFORM_POINTER(name) inline decltype(&::name) name = nullptr;
