// Visibility of the engine classes: their type information must be shared between the
// engine library and the system library, which cast engine elements to their kinds.
#ifndef MCD_ENGINE_API_ODXEXPORT_H
#define MCD_ENGINE_API_ODXEXPORT_H

#define ODX_API __attribute__((visibility("default")))

#endif
