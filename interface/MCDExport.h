// Symbol export for the public classes and entry points of the system library.
#ifndef MCD_INTERFACE_MCDEXPORT_H
#define MCD_INTERFACE_MCDEXPORT_H

#define MCD_EXPORT __attribute__((visibility("default")))

#endif
