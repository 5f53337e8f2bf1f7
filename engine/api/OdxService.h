// One engine service per selected project, made and destroyed through the two entry points
// of the engine library. The service owns every list and element it hands out.
#ifndef MCD_ENGINE_API_ODXSERVICE_H
#define MCD_ENGINE_API_ODXSERVICE_H

#include <string>

#include "OdxElements.h"
#include "OdxException.h"
#include "OdxExport.h"
#include "OdxLists.h"

class CMCDProject;

class ODX_API OdxService {
public:
    virtual ~OdxService() = default;
    virtual int SetEngineParameter(const std::string& parameter) = 0;
    // Loads ProjectDoc/<longName>/<longName>.odx-d or .pdx under the current directory;
    // throws CBaseException naming the file (and the line) when it cannot.
    virtual int OpenProject(const std::string& longName) = 0;
    virtual OdxNamedList* GetVehicleInformationList() = 0;
};

typedef OdxService* (*CreateODXServiceFn)(CMCDProject* project);
typedef void (*DestroyODXServiceFn)(CMCDProject* project);

extern "C" {
ODX_API OdxService* CreateODXServiceByID_API(CMCDProject* project);
ODX_API void DestoryODXServiceByID_API(CMCDProject* project);
}

#endif
