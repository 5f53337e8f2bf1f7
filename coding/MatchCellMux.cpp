/*
 * Matches a multiplexer's switch key relative to the multiplexer's record and files the key's
 * record under the multiplexer's Key. The positions passed in are not used, and no case is
 * selected here. The record counts as not present until the key and its positions have been read
 * successfully.
 */
#include "coding/MatchCellMux.h"

#include "database/DataMediator.h"
#include "database/DbParameter.h"
#include "engine/api/OdxElements.h"
#include "system/XmlPathReader.h"

bool CMatchCell_MUX::Match(std::int32_t, std::int32_t, CMCDDbParameter* parameter, MatchParamInfo& record)
{
    record.DataType = kMatchDataMultiplexer;
    const std::int32_t came = record.IsMatched;
    record.IsMatched = MatchParamInfo::kNotPresent;
    try {
        OdxParameterElement* element = parameter ? parameter->GetEngineElement() : nullptr;
        const TiXmlElement* mux = element ? element->GetXmlElement() : nullptr;
        if (!mux)
            return false;
        CMCDDbParameter* key = parameter->GetKeyParam();
        if (!key)
            return false;
        const std::string muxByte = GetXmlPathText(mux, "BYTE-POSITION", "", false);
        const std::string byteText = GetXmlPathText(mux, "SWITCH-KEY|BYTE-POSITION", "", false);
        const std::string bitText = GetXmlPathText(mux, "SWITCH-KEY|BIT-POSITION", "", false);
        std::int32_t muxByteValue = 0, keyByte = 0, keyBit = 0;
        if (muxByte.empty() || byteText.empty() || !ParsePositionText(byteText, keyByte) ||
            !ParsePositionText(muxByte, muxByteValue) || (!bitText.empty() && !ParsePositionText(bitText, keyBit)))
            return false;
        // The description is usable, so the caller's IsMatched comes back; the key's own outcome
        // is not copied into it.
        record.IsMatched = came;

        MatchParamInfo keyRecord = MatchKeyRecord(key, record, keyByte, keyBit);
        try {
            // With a radix other than 10 the key is filed with its coded text in Phy. A GetRadix
            // that throws leaves Phy alone and does not prevent the filing.
            if (key->GetRadix() != 10)
                keyRecord.Phy = keyRecord.Code;
        } catch (...) {
        }
        if (m_mediator)
            m_mediator->StoreValueRecord(record.Key, keyRecord, false);
        return true;
    } catch (...) {
        return false;
    }
}
