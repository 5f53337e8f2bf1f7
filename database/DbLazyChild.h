// The lazy child getter: an owner builds a child wrapper or collection on the first request,
// keeps it in a `LazyChild` member and hands out the same object afterwards. A child is built
// once, under the member's own lock, and never replaced while its owner lives, so a pointer
// handed to one thread stays valid while another thread asks for the same child. A failed
// build keeps nothing, so the next call tries again. The caller takes the owner's mutex where
// it locks.
#ifndef MCD_DATABASE_DBLAZYCHILD_H
#define MCD_DATABASE_DBLAZYCHILD_H

#include <atomic>
#include <map>
#include <mutex>
#include <thread>
#include <utility>

#include <boost/make_shared.hpp>
#include <boost/shared_ptr.hpp>
#include <boost/thread/mutex.hpp>

#include "engine/api/OdxLists.h"
#include "system/ErrorRaise.h"

// The lock of a lazy child: one byte, no system call to make or take it. A thread that finds it
// held yields until it is free; it is held only while a child is built or looked up.
class ChildLock {
public:
    ChildLock() = default;
    ChildLock(const ChildLock&) = delete;
    ChildLock& operator=(const ChildLock&) = delete;

    void lock()
    {
        while (m_held.exchange(true, std::memory_order_acquire))
            std::this_thread::yield();
    }
    void unlock() { m_held.store(false, std::memory_order_release); }

private:
    std::atomic<bool> m_held{false};
};

// One child built on first request and kept for the owner's life.
template <class T>
class LazyChild {
public:
    LazyChild() = default;
    LazyChild(const LazyChild&) = delete;
    LazyChild& operator=(const LazyChild&) = delete;

    // The kept child, or null; never blocks.
    T* get() const { return m_ready.load(std::memory_order_acquire); }
    explicit operator bool() const { return get() != nullptr; }
    T* operator->() const { return get(); }

    // The kept child, or the one `build` makes (a shared pointer; an empty one keeps nothing).
    // Concurrent first calls wait for a single build; a build that throws keeps nothing and the
    // exception reaches the caller.
    template <class Build>
    T* GetOrBuild(Build&& build)
    {
        if (T* ready = get())
            return ready;
        std::lock_guard<ChildLock> lock(m_lock);
        if (T* ready = get())
            return ready;
        boost::shared_ptr<T> made = build();
        if (!made)
            return nullptr;
        m_child = std::move(made);
        m_ready.store(m_child.get(), std::memory_order_release);
        return m_child.get();
    }

private:
    ChildLock m_lock;
    std::atomic<T*> m_ready{nullptr};
    boost::shared_ptr<T> m_child;  // written once, under the lock
};

// Children built on first request per key and kept for the owner's life; the same rules as
// `LazyChild`, one lock for all keys.
template <class Key, class T>
class LazyChildren {
public:
    LazyChildren() = default;
    LazyChildren(const LazyChildren&) = delete;
    LazyChildren& operator=(const LazyChildren&) = delete;

    // The child kept under the key, or null.
    T* Find(const Key& key) const
    {
        std::lock_guard<ChildLock> lock(m_lock);
        auto kept = m_children.find(key);
        return kept == m_children.end() ? nullptr : kept->second.get();
    }

    template <class Build>
    T* GetOrBuild(const Key& key, Build&& build)
    {
        std::lock_guard<ChildLock> lock(m_lock);
        auto kept = m_children.find(key);
        if (kept != m_children.end())
            return kept->second.get();
        boost::shared_ptr<T> made = build();
        if (!made)
            return nullptr;
        T* child = made.get();
        m_children.emplace(key, std::move(made));
        return child;
    }

private:
    mutable ChildLock m_lock;
    std::map<Key, boost::shared_ptr<T>> m_children;
};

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
Child* GetLazyChild(LazyChild<Child>& member, const char* location, MissingChild missing, AskEngine&& askEngine,
                    Configure&& configure = Configure())
{
    if (Child* kept = member.get())
        return kept;
    // A missing engine object costs no exception of its own: a child asked for again and again
    // that the engine does not have raises only the error the caller sees.
    Child* child = nullptr;
    try {
        child = member.GetOrBuild([&]() -> boost::shared_ptr<Child> {
            auto* engineObject = askEngine();
            if (!engineObject)
                return nullptr;
            auto made = boost::make_shared<Child>();
            lazychild::Attach(*made, engineObject);
            configure(*made);
            return made;
        });
    } catch (...) {
        RaiseError(asam::mcd::eDB_CONSISTENCY_CHECK_FAILED, mcderr::kDatabase, ErrorSite(location));
    }
    if (child)
        return child;
    if (missing == MissingChild::kNull)
        return nullptr;
    if (missing == MissingChild::kNotFoundError)
        RaiseError(asam::mcd::eDB_OBJECT_NOT_FOUND, mcderr::kDatabase, ErrorSite(location));
    RaiseError(asam::mcd::eDB_CONSISTENCY_CHECK_FAILED, mcderr::kDatabase, ErrorSite(location));
}

#endif
