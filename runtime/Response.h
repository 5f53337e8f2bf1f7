// One runtime response: a response text decoded against one database response of the
// primitive, under a key text of its own. Its parameters come from the response-parameter
// decoding; it answers from them its error state, its PDU and whether its length matches.
#ifndef MCD_RUNTIME_RESPONSE_H
#define MCD_RUNTIME_RESPONSE_H

#include <cstdint>
#include <string>

#include <boost/shared_ptr.hpp>
#include <boost/thread/mutex.hpp>

#include "interface/IMCDResponse.h"

class CDataMediator;
class CMCDResponseParameters;

class CMCDResponse : public asam::IMCDResponse {
public:
    // `decodable` false: the text is not hexadecimal and nothing is decoded from it.
    CMCDResponse(asam::IMCDDbResponse* dbResponse, std::uint32_t position, const std::string& pduText,
                 bool decodable, const std::string& keyText, CDataMediator* mediator);
    // Drops the key's value table and target entries from the mediator.
    virtual ~CMCDResponse();
    CMCDResponse(const CMCDResponse&) = delete;
    CMCDResponse& operator=(const CMCDResponse&) = delete;

    asam::mcd::MCDObjectType GetObjectType() override { return asam::mcd::eMCDRESPONSE; }
    void GetDescription(char* description) override;
    void GetLongName(char* longName) override;
    // "#RtGen_<database short name>_<position>", cut to the 125-byte buffer.
    void GetShortName(char* shortName) override;
    asam::IMCDDbResponse* GetDbObject() override { return m_dbResponse; }
    asam::IMCDResponseParameters* GetResponseParameters() override;
    bool HasError() override;
    void GetPdu(LongValueText* pdu) override;
    bool IsLengthConsistent() override;

    // Decodes the response's own text into new parameters; an empty text builds them from the
    // database without decoding. When decoding cannot be set up the earlier parameters stay.
    void MatchPdu();

    std::uint32_t Position() const { return m_position; }
    const std::string& KeyText() const { return m_keyText; }

private:
    asam::IMCDDbResponse* m_dbResponse;
    std::uint32_t m_position;
    std::string m_pduText;
    bool m_decodable;
    boost::shared_ptr<CMCDResponseParameters> m_parameters;
    std::string m_keyText;
    boost::mutex m_mutex;
    CDataMediator* m_mediator;
};

#endif
