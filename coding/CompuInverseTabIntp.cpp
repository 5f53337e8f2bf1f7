// TAB-INTP, physical to internal, as a table of discrete values: the scale whose constant
// equals the physical value gives its lower limit as the internal value.
#include <string>

#include <tinyxml.h>

#include "coding/ConvertCellObj.h"
#include "system/XmlPathReader.h"

bool CConvertCell_OBJ::InvertTabIntp()
{
    try {
        if (!ConvertUnsignedByRadix())
            return false;
        const std::string physical = m_record.Code;
        if (!InternalToPhys())
            return false;
        for (const TiXmlElement* scale = GetXmlPathElement(InternalToPhys(), "COMPU-SCALES|COMPU-SCALE"); scale;
             scale = scale->NextSiblingElement()) {
            if (GetXmlPathText(scale, "COMPU-CONST|V") == physical) {
                m_record.Code = GetXmlPathText(scale, "LOWER-LIMIT");
                return true;
            }
        }
        return InvertDefaultValue();
    } catch (...) {
        return false;
    }
}
