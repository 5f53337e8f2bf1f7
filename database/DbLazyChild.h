// The lazy child getter: an owner builds a child wrapper or collection on the first request,
// keeps it in a shared-pointer member and hands out the same object afterwards. A failed build
// keeps nothing, so the next call tries again. The caller takes the owner's mutex where it locks.
#ifndef MCD_DATABASE_DBLAZYCHILD_H
#define MCD_DATABASE_DBLAZYCHILD_H

#include <boost/make_shared.hpp>
#include <boost/shared_ptr.hpp>

#include "engine/api/OdxLists.h"
#include "system/ErrorRaise.h"

// What a getter does when the engine has no object for the child.
enum class MissingChild {
    kConsistencyError,  // 0xE017
    kNotFoundError,     // 0xE013
    kNull,              // answers null
};

namespace lazychild {

// Engine lists make collections (name index read once); engine elements make element wrappers.
template <class Child>
void Attach(Child& child, OdxNamedList* list)
{
    child.SetEngineList(list);
    child.FillNameIndex();
}

// Engine indexed lists make plain collections, which read nothing up front.
template <class Child>
void Attach(Child& child, OdxIndexedList* list)
{
    child.SetEngineList(list);
}

template <class Child, class Element>
void Attach(Child& child, Element* element)
{
    child.SetEngineElement(element);
}

struct NoConfigure {
    template <class Child>
    void operator()(Child&) const
    {
    }
};

}  // namespace lazychild

// An askEngine over the owner's engine element: ask(*element), a missing element being a failure.
template <class Element, class Ask>
auto AskElement(Element* element, Ask ask)
{
    return [element, ask] {
        if (!element)
            throw mcderr::Failure();
        return ask(*element);
    };
}

// `askEngine` answers the child's engine object (or null); `configure` hands on what the child
// needs besides it. Any failure other than a missing object raises 0xE017 at `location`.
template <class Child, class AskEngine, class Configure = lazychild::NoConfigure>
Child* GetLazyChild(boost::shared_ptr<Child>& member, const char* location, MissingChild missing,
                    AskEngine&& askEngine, Configure&& configure = Configure())
{
    if (member)
        return member.get();
    bool absent = false;
    try {
        auto* engineObject = askEngine();
        if (!engineObject) {
            absent = true;
            throw mcderr::Failure();
        }
        auto child = boost::make_shared<Child>();
        lazychild::Attach(*child, engineObject);
        configure(*child);
        member = child;
        return member.get();
    } catch (...) {
        if (absent && missing == MissingChild::kNull)
            return nullptr;
        if (absent && missing == MissingChild::kNotFoundError)
            RaiseError(asam::mcd::eDB_OBJECT_NOT_FOUND, mcderr::kDatabase, ErrorSite(location));
        RaiseError(asam::mcd::eDB_CONSISTENCY_CHECK_FAILED, mcderr::kDatabase, ErrorSite(location));
    }
}

#endif
