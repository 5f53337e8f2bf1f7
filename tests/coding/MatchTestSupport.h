// Shared pieces of the matching tests: an engine parameter that hands out a data object parsed
// from a text, a database parameter over it with a mediator, and value records for a PDU.
#ifndef MCD_TESTS_CODING_MATCHTESTSUPPORT_H
#define MCD_TESTS_CODING_MATCHTESTSUPPORT_H

#include <memory>
#include <string>

#include <tinyxml.h>

#include "coding/MatchParamInfo.h"
#include "database/DataMediator.h"
#include "database/DbParameter.h"
#include "support/FakeParameterEngine.h"

namespace matchtest {

// An engine parameter whose data object is the root of an XML text (null for an empty text).
class XmlParameter : public testsupport::FakeParameter {
public:
    explicit XmlParameter(const std::string& name = "Value") : FakeParameter(name) {}

    void SetDataObject(const std::string& xml)
    {
        document = std::make_unique<TiXmlDocument>();
        if (!xml.empty())
            document->Parse(xml.c_str());
    }
    OdxElementNode* GetXmlElement() override
    {
        Note("GetXmlElement");
        return document ? document->RootElement() : nullptr;
    }

    std::unique_ptr<TiXmlDocument> document;
};

// A database parameter over its own engine parameter, with the mediator of its location.
struct MatchedParameter {
    explicit MatchedParameter(CDataMediator& mediator, const std::string& name = "Value") : element(name)
    {
        parameter.SetEngineElement(&element);
        parameter.SetContext(&mediator);
    }
    XmlParameter element;
    CMCDDbParameter parameter;
};

// A DATA-OBJECT-PROP with the given DIAG-CODED-TYPE attributes and children, and optionally a
// COMPU-METHOD of the category (with its own inner XML) and a PHYSICAL-TYPE.
inline std::string DataObject(const std::string& codedType, const std::string& codedChildren = "",
                              const std::string& compu = "", const std::string& physicalType = "")
{
    std::string xml = "<DATA-OBJECT-PROP xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">";
    if (!compu.empty())
        xml += "<COMPU-METHOD>" + compu + "</COMPU-METHOD>";
    xml += "<DIAG-CODED-TYPE " + codedType + ">" + codedChildren + "</DIAG-CODED-TYPE>";
    if (!physicalType.empty())
        xml += "<PHYSICAL-TYPE BASE-DATA-TYPE=\"" + physicalType + "\"/>";
    return xml + "</DATA-OBJECT-PROP>";
}

inline MatchParamInfo RecordFor(const std::string& pdu, const std::string& key = "key-1")
{
    MatchParamInfo record;
    record.PduText = pdu;
    record.Key = key;
    return record;
}

// A record filed in a table: ID, PID, start and length.
inline MatchParamInfo Filed(std::int32_t id, std::int32_t pid, std::int32_t bytePos, std::int32_t bitPos,
                            std::int32_t matchLen, std::int32_t isMatched = MatchParamInfo::kValid)
{
    MatchParamInfo record;
    record.ID = id;
    record.PID = pid;
    record.BytePos = bytePos;
    record.BitPos = bitPos;
    record.matchLen = matchLen;
    record.IsMatched = isMatched;
    return record;
}

}  // namespace matchtest

#endif
