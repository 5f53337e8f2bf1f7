// The three list kinds through which the engine hands out its elements. Lists and the
// elements they hold belong to the engine and stay valid and unchanged until the service
// that made them is destroyed; an empty list is answered as null by whoever returns it.
#ifndef MCD_ENGINE_API_ODXLISTS_H
#define MCD_ENGINE_API_ODXLISTS_H

#include <cstdint>
#include <string>

#include "OdxExport.h"

class OdxElement;

// One engine name: at most 128 characters and the NUL.
typedef char EngineNameSlot[129];

class ODX_API OdxNamedList {
public:
    virtual ~OdxNamedList() = default;
    virtual std::uint32_t GetCount() = 0;
    // Writes exactly GetCount() NUL-terminated names, one per slot.
    virtual void GetNames(EngineNameSlot* names) = 0;
    // The element of that short name, or null.
    virtual OdxElement* GetItemByName(const std::string& name) = 0;
    // Frees nothing: other holders may still use the element.
    virtual void ReleaseItemByName(const char* name) = 0;
    // Second names (chart semantics), aligned with GetNames.
    virtual void GetSecondNames(EngineNameSlot* names) = 0;
};

class ODX_API OdxIndexedList {
public:
    virtual ~OdxIndexedList() = default;
    virtual std::int32_t GetCount() = 0;
    // Index from 1 to GetCount(); null outside.
    virtual OdxElement* GetItemByIndex(std::uint32_t* index) = 0;
};

class ODX_API OdxTableRowList {
public:
    virtual ~OdxTableRowList() = default;
    virtual std::uint32_t GetCount() = 0;
    virtual void GetNames(EngineNameSlot* names) = 0;
    virtual OdxElement* GetItemByName(const std::string& name) = 0;
    // Row keys, aligned with GetNames.
    virtual void GetKeys(EngineNameSlot* keys) = 0;
};

// Casts an element handed out by a list to the kind the caller expects; null when it is not one.
template <class Kind>
Kind* OdxKind(OdxElement* element)
{
    return dynamic_cast<Kind*>(element);
}

#endif
