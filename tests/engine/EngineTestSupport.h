// Helpers of the engine tests: a project store that is the current directory for its life,
// engine services made through the entry points, and the names and texts of engine elements.
#ifndef MCD_TESTS_ENGINE_ENGINETESTSUPPORT_H
#define MCD_TESTS_ENGINE_ENGINETESTSUPPORT_H

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/EngineService.h"
#include "engine/LoadedProject.h"
#include "engine/api/OdxService.h"
#include "support/TestSupport.h"

namespace enginetest {

// A temporary project store, the current directory while it lives.
class ProjectStore {
public:
    ProjectStore() : m_current(m_dir.Path()) {}

    const boost::filesystem::path& Path() const { return m_dir.Path(); }

    // ProjectDoc/<name>/<name><extension> with that content.
    void AddFile(const std::string& name, const std::string& extension, const std::string& content) const
    {
        testsupport::WriteFile(Path() / "ProjectDoc" / name / (name + extension), content);
    }
    // ProjectDoc/<name>/<name><extension> as a PDX archive with an index of the files.
    void AddPdx(const std::string& name, const testsupport::ArchiveFiles& files,
                const std::string& extension = ".pdx") const
    {
        testsupport::WritePdx(Path() / "ProjectDoc" / name / (name + extension), files);
    }
    // The same without index.xml.
    void AddZip(const std::string& name, const testsupport::ArchiveFiles& files) const
    {
        testsupport::WriteZip(Path() / "ProjectDoc" / name / (name + ".pdx"), files);
    }
    // ProjectDoc/<name>/<name><extension of file> as a copy of the file (a sample, say).
    void AddCopy(const std::string& name, const boost::filesystem::path& file) const
    {
        const boost::filesystem::path folder = Path() / "ProjectDoc" / name;
        boost::filesystem::create_directories(folder);
        boost::filesystem::copy_file(file, folder / (name + file.extension().string()));
    }
    // What the engine logged so far.
    std::string LogText() const { return testsupport::ReadFile(Path() / "Log" / "DefaultLog.log"); }

private:
    testsupport::ScopedTempDir m_dir;
    testsupport::ScopedCurrentDir m_current;
};

// An engine service for a project key of its own, destroyed with the handle.
class Service {
public:
    Service() : m_service(CreateODXServiceByID_API(Key())) {}
    ~Service() { DestoryODXServiceByID_API(Key()); }
    Service(const Service&) = delete;
    Service& operator=(const Service&) = delete;

    OdxService* operator->() const { return m_service; }
    OdxService* Get() const { return m_service; }
    CMCDProject* Key() const { return reinterpret_cast<CMCDProject*>(const_cast<char*>(&m_key)); }
    engine::EngineService& Engine() const { return *dynamic_cast<engine::EngineService*>(m_service); }
    const engine::OdxDatabase& Database() const { return Engine().Project()->Database(); }

private:
    char m_key = 0;
    OdxService* m_service;
};

// The message of the CBaseException that opening throws, or "no exception".
inline std::string OpenError(OdxService* service, const std::string& name)
{
    try {
        service->OpenProject(name);
    } catch (const CBaseException& e) {
        return OdxExceptionMessage(e);
    }
    return "no exception";
}

inline std::vector<std::string> Names(OdxNamedList* list)
{
    if (!list)
        return {};
    std::vector<EngineNameSlot> slots(list->GetCount());
    list->GetNames(slots.data());
    return std::vector<std::string>(slots.begin(), slots.end());
}

inline std::string ShortName(OdxElement* element)
{
    char text[125];
    element->GetShortName(text);
    return text;
}

inline std::string LongName(OdxElement* element)
{
    char text[125];
    element->GetLongName(text);
    return text;
}

inline std::string Description(OdxElement* element)
{
    char text[125];
    element->GetDescription(text);
    return text;
}

// Whether `text` holds `part` (the text shown when not).
inline ::testing::AssertionResult Contains(const std::string& text, const std::string& part)
{
    if (text.find(part) != std::string::npos)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "\"" << part << "\" not in \"" << text << "\"";
}

// An ODX document holding one DIAG-LAYER-CONTAINER with that short name and content.
inline std::string Container(const std::string& shortName, const std::string& content,
                             const std::string& modelVersion = "2.2.0")
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ODX MODEL-VERSION=\"" + modelVersion +
           "\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">\n<DIAG-LAYER-CONTAINER ID=\"DLC." +
           shortName + "\">\n<SHORT-NAME>" + shortName + "</SHORT-NAME>\n" + content +
           "</DIAG-LAYER-CONTAINER>\n</ODX>\n";
}

}  // namespace enginetest

#endif
