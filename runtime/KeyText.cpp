#include "runtime/KeyText.h"

#include <boost/uuid/random_generator.hpp>
#include <boost/uuid/uuid.hpp>
#include <boost/uuid/uuid_io.hpp>

std::string NewUuidText()
{
    // The generator keeps no random state of its own: every call reads the operating system's
    // cryptographic source.
    thread_local boost::uuids::random_generator generator;
    return boost::uuids::to_string(generator());
}
