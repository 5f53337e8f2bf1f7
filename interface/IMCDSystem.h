// The root of the object model: lists, imports, selects and deselects projects.
#ifndef MCD_INTERFACE_IMCDSYSTEM_H
#define MCD_INTERFACE_IMCDSYSTEM_H

#include <string>

#include "IMCDObject.h"

namespace asam {

class IMCDSystem : public IMCDNamedObject {
public:
    virtual void Reserved1() = 0;  // without effect
    // Scans the project store again; the collection handed out before is then gone.
    virtual IMCDDbProjectDescriptions* GetDbProjectDescriptions() = 0;
    virtual IMCDProject* SelectProjectByName(const std::string& name) = 0;
    // The text every engine service created from now on receives.
    virtual void SetEngineParameter(const std::string& parameter) = 0;
    virtual void DeselectProject(IMCDProject* project) = 0;
    virtual void DeselectAllProjects() = 0;
    virtual bool ImportProject(const std::string& source, const std::string& longName,
                               const std::string& description) = 0;
    virtual void Reserved2() = 0;  // without effect
};

}  // namespace asam

#endif
