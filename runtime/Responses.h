// The responses of a result: one runtime response for each database response of the primitive,
// all decoded from the same response text. Every decoding replaces them all, and with them the
// positions and names they are found under.
#ifndef MCD_RUNTIME_RESPONSES_H
#define MCD_RUNTIME_RESPONSES_H

#include <cstdint>
#include <map>
#include <string>

#include <boost/shared_ptr.hpp>

#include "interface/IMCDResponse.h"

class CDataMediator;
class CMCDResponse;

class CMCDResponses : public asam::IMCDResponses {
public:
    CMCDResponses(asam::IMCDDbResponses* dbResponses, CDataMediator* mediator);
    ~CMCDResponses();
    CMCDResponses(const CMCDResponses&) = delete;
    CMCDResponses& operator=(const CMCDResponses&) = delete;

    asam::mcd::MCDObjectType GetObjectType() override { return asam::mcd::eMCDRESPONSES; }
    std::uint32_t GetCount() override { return static_cast<std::uint32_t>(m_byName.size()); }
    // Positions 1 to GetCount name the responses of the latest decoding in database order.
    asam::IMCDResponse* GetItemByIndex(std::uint32_t index) override;

    // Builds a response for every database response and decodes the text into each. A text
    // that is not an even number of hexadecimal digits is decoded into nothing: every response
    // then reports an error. A response that cannot be built is left out; a database failure
    // (a response, its long or short name) raises and leaves the collection empty.
    void DecodeResponseText(const std::string& text);

private:
    asam::IMCDDbResponses* m_dbResponses;
    std::map<std::string, boost::shared_ptr<CMCDResponse>> m_byName;
    std::map<std::uint32_t, std::string> m_byIndex;
    CDataMediator* m_mediator;
};

// True for the empty text and for an even number of hexadecimal digits in either case.
bool IsResponseHexText(const std::string& text);

#endif
