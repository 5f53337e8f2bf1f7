/*
 * Handles a DYNAMIC-LENGTH-FIELD by matching the key that counts its items, and refuses other
 * kinds of field. The key is matched relative to the field's record, and its record is then filed
 * under the field's Key in the mediator. The byte and bit position passed in are not used.
 */
#include "coding/MatchCellField.h"

#include "database/DataMediator.h"
#include "database/DbParameter.h"
#include "engine/api/OdxElements.h"
#include "system/XmlPathReader.h"

bool CMatchCell_FIELD::Match(std::int32_t, std::int32_t, CMCDDbParameter* parameter, MatchParamInfo& record)
{
    record.DataType = kMatchDataField;
    record.IsMatched = MatchParamInfo::kNotPresent;
    try {
        OdxParameterElement* element = parameter ? parameter->GetEngineElement() : nullptr;
        const TiXmlElement* field = element ? element->GetXmlElement() : nullptr;
        if (!field || field->ValueStr() != "DYNAMIC-LENGTH-FIELD")
            return false;
        CMCDDbParameter* key = parameter->GetKeyParam();
        if (!key)
            return false;
        const std::string offset = GetXmlPathText(field, "OFFSET", "", false);
        const std::string byteText = GetXmlPathText(field, "DETERMINE-NUMBER-OF-ITEMS|BYTE-POSITION", "", false);
        const std::string bitText = GetXmlPathText(field, "DETERMINE-NUMBER-OF-ITEMS|BIT-POSITION", "", false);
        std::int32_t offsetValue = 0, keyByte = 0, keyBit = 0;
        // OFFSET is only checked for being a number; a missing BIT-POSITION leaves the key at bit
        // 0.
        if (offset.empty() || byteText.empty() || !ParsePositionText(offset, offsetValue) || !ParsePositionText(byteText, keyByte) ||
            (!bitText.empty() && !ParsePositionText(bitText, keyBit)))
            return false;

        MatchParamInfo keyRecord = MatchKeyRecord(key, record, keyByte, keyBit);
        // A key that fails to match still gives true below; its outcome shows in the field's
        // IsMatched.
        record.IsMatched = keyRecord.IsMatched;
        keyRecord.Phy = keyRecord.Code;
        if (m_mediator)
            m_mediator->StoreValueRecord(record.Key, keyRecord, false);
        return true;
    } catch (...) {
        return false;
    }
}
