// The drivers of structured response parameters: structures, fields (static, dynamic-length,
// end-of-PDU, end-marker), multiplexers, table-selected structures and parameters chosen by a
// trouble-code value. Each builds the parameter's children as a new collection, decodes them and
// sums their lengths and errors into the parameter's record. They run inside the decoding of
// their parameter and keep nothing.
#ifndef MCD_RUNTIME_DECODESTRUCTURED_H
#define MCD_RUNTIME_DECODESTRUCTURED_H

#include <cstdint>
#include <string>
#include <vector>

class CMCDResponseParameter;

namespace asam {
class IMCDDbParameter;
class IMCDDbParameters;
}  // namespace asam

// Runs the driver of data-type code d; true when no child reports an error. A failure of the
// database or of a number text leaves as an exception and ends the enclosing decoding loop.
bool DecodeStructured(CMCDResponseParameter& parameter, std::uint32_t d);

// The structure the table key text selects, or null (an empty text, or none: a database error
// counts as none).
asam::IMCDDbParameters* StructureByKeyText(CMCDResponseParameter& parameter, const std::string& text);

// The parameters of the items of a trouble-code list that apply to the trouble-code value v
// (decimal text): those of the first ALL-VALUE item, then those of the first item whose
// DTC-VALUE is v, ordered by byte and bit position, the matching item's winning at a shared
// position. Empty when neither item exists.
std::vector<asam::IMCDDbParameter*> ItemParametersFor(CMCDResponseParameter& parameter, asam::IMCDDbParameters* list,
                                                      const std::string& v);

#endif
