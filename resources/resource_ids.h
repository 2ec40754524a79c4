// Ids of the resources the Windows programs carry; read by the resource compiler
// too, so only #define lines belong here.
#pragma once

#define OV_RESOURCE_ICON 145
