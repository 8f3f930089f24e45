#pragma once
// The program's version and web page. The resource script includes this file
// for the version resource, and the About dialog formats its caption from it,
// so both always agree. Plain macros: the resource compiler reads them too.

#define VELLUMAP_VERSION_MAJOR 1
#define VELLUMAP_VERSION_MINOR 5
#define VELLUMAP_VERSION_PATCH 2
#define VELLUMAP_VERSION_BUILD 0

#define VELLUMAP_TEXT_OF(x) #x
#define VELLUMAP_TEXT(x) VELLUMAP_TEXT_OF(x)
#define VELLUMAP_VERSION_TEXT                                    \
    VELLUMAP_TEXT(VELLUMAP_VERSION_MAJOR)                        \
    "." VELLUMAP_TEXT(VELLUMAP_VERSION_MINOR) "." VELLUMAP_TEXT( \
        VELLUMAP_VERSION_PATCH) "." VELLUMAP_TEXT(VELLUMAP_VERSION_BUILD)

#define VELLUMAP_PRODUCT_NAME "Vellumap"
// Opened by Help > Check for updates.
#define VELLUMAP_PRODUCT_PAGE "https://vellumap.example.org/"
