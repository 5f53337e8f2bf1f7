// The value record of one parameter: where its value lies in the PDU, its coded and physical
// value, or why it is not there. The coding engine fills it, the data mediator files copies of it
// per key text, and every runtime parameter embeds one. Records are copied and moved by value;
// the PDU text is shared between copies, so filing a record never copies the PDU.
#ifndef MCD_CODING_MATCHPARAMINFO_H
#define MCD_CODING_MATCHPARAMINFO_H

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

// An immutable PDU text shared by every record that refers to it. Assigning a new text makes a
// new shared copy; copying the holder copies only the reference.
class SharedPduText {
public:
    SharedPduText() = default;
    SharedPduText(const std::string& text) { Assign(text); }  // NOLINT: a text converts implicitly
    SharedPduText& operator=(const std::string& text) { Assign(text); return *this; }

    const std::string& str() const { return m_text ? *m_text : Empty(); }
    operator const std::string&() const { return str(); }  // NOLINT
    std::size_t size() const { return str().size(); }
    std::size_t length() const { return size(); }
    bool empty() const { return size() == 0; }
    const char* c_str() const { return str().c_str(); }
    char operator[](std::size_t i) const { return str()[i]; }
    void clear() { m_text.reset(); }

private:
    void Assign(const std::string& text) {
        if (text.empty()) m_text.reset();
        else m_text = std::make_shared<const std::string>(text);
    }
    static const std::string& Empty() { static const std::string empty; return empty; }

    std::shared_ptr<const std::string> m_text;
};

inline bool operator==(const SharedPduText& a, const std::string& b) { return a.str() == b; }
inline bool operator!=(const SharedPduText& a, const std::string& b) { return a.str() != b; }

struct MatchParamInfo {
    // IsMatched values.
    enum : std::int32_t { kFailed = 0, kValid = 1, kNotPresent = 2 };

    std::int32_t ID = 0;            // number of the record within its key's table, from 1
    std::int32_t PID = -1;          // ID of the record this position is relative to, -1 for none
    std::string LookupText;         // link text under which a source and its users meet
    std::string name;               // the parameter's short name
    std::int32_t BytePos = 0;       // where the value starts in the PDU
    std::int32_t BitPos = 0;        // counted from the byte's least significant bit
    SharedPduText PduText;          // the whole PDU being decoded, hexadecimal
    std::int32_t DataType = 255;    // data-type code, 255 for none
    std::int32_t StartBytePos = -1; // the parameter's own BYTE-POSITION, -1 for none
    std::int32_t StartBitPos = -1;  // the parameter's own BIT-POSITION, -1 for none
    std::int32_t IsMatched = 0;     // kFailed, kValid or kNotPresent
    std::int32_t matchLen = 0;      // bits the value occupies
    std::string Phy;                // physical value
    std::string Code;               // coded value
    std::string Err;                // error text
    std::string Key;                // key text of the owning request or response
    std::uint32_t ChildLen = 0;     // the children's length in bits
    bool ChildErr = false;          // a child is in error

    MatchParamInfo() = default;
    MatchParamInfo(const MatchParamInfo&) = default;
    MatchParamInfo& operator=(const MatchParamInfo&) = default;
    MatchParamInfo(MatchParamInfo&&) = default;
    // Takes every field over; the source's texts are left empty.
    MatchParamInfo& operator=(MatchParamInfo&& other) noexcept {
        if (this == &other) return *this;
        ID = other.ID; PID = other.PID;
        LookupText = std::move(other.LookupText); other.LookupText.clear();
        name = std::move(other.name); other.name.clear();
        BytePos = other.BytePos; BitPos = other.BitPos;
        PduText = std::move(other.PduText); other.PduText.clear();
        DataType = other.DataType;
        StartBytePos = other.StartBytePos; StartBitPos = other.StartBitPos;
        IsMatched = other.IsMatched; matchLen = other.matchLen;
        Phy = std::move(other.Phy); other.Phy.clear();
        Code = std::move(other.Code); other.Code.clear();
        Err = std::move(other.Err); other.Err.clear();
        Key = std::move(other.Key); other.Key.clear();
        ChildLen = other.ChildLen; ChildErr = other.ChildErr;
        return *this;
    }

    void SetErrorText(const std::string& text) { Err = text; }

    // A valid value: IsMatched 1 with its length, texts and data type.
    void SetResult(std::int32_t bitLength, const std::string& phy, const std::string& code,
                   std::int32_t dataType) {
        IsMatched = kValid;
        matchLen = bitLength;
        Phy = phy;
        Code = code;
        DataType = dataType;
    }
};

#endif
