// PDU text assembly: the coded pieces of the parameters of a runtime parameter collection,
// placed one after the other at a running byte offset; a piece that shares the current byte is
// joined to it by OR. The builder reads the parameters through the small view below, which the
// runtime's request and response parameters implement; it lives on the caller's stack.
#ifndef MCD_CODING_PDUTEXTBUILDER_H
#define MCD_CODING_PDUTEXTBUILDER_H

#include <cstdint>
#include <map>
#include <string>

#include "coding/MatchParamInfo.h"

class CMCDDbParameter;
class IPduTextParameters;

// What the builder reads of one runtime parameter.
class IPduTextParameter {
public:
    virtual ~IPduTextParameter() = default;
    // The child collection, or null for a leaf (an empty collection is not a leaf).
    virtual IPduTextParameters* GetPduChildren() = 0;
    virtual CMCDDbParameter* GetPduDbParameter() = 0;
    virtual const MatchParamInfo& GetPduValueRecord() = 0;
    // Response side only: the runtime data type, and whether a leaf below holds a matched value.
    virtual std::uint32_t GetPduDataType() { return 255; }
    virtual bool HasPduMatchedLeaf() { return true; }
};

// A runtime parameter collection, items numbered from 1.
class IPduTextParameters {
public:
    virtual ~IPduTextParameters() = default;
    virtual std::uint32_t GetPduCount() = 0;
    virtual IPduTextParameter* GetPduItem(std::uint32_t index) = 0;
};

// Digit-wise OR of two hexadecimal texts aligned at their first digit; the shorter is padded
// with zeros at its end. Upper-case digits; a character that is not a digit counts as 0.
std::string OrHexTextsAligned(const std::string& a, const std::string& b);

class CPduTextBuilder {
public:
    // The PDU text. Never raises: a leaf whose value cannot be encoded contributes nothing and
    // is reported by `Failed`, so the caller answers no PDU rather than one with a piece missing.
    std::string BuildFromRequestParameters(IPduTextParameters& parameters);
    std::string BuildFromResponseParameters(IPduTextParameters& parameters);

    bool AddRequestParameter(IPduTextParameter& parameter, std::int32_t depth);
    bool AddResponseParameter(IPduTextParameter& parameter, std::int32_t depth);

    // Whether a leaf of the last build failed to encode; its short name and the reason.
    bool Failed() const { return m_failed; }
    const std::string& FailedParameter() const { return m_failedName; }
    const std::string& FailureText() const { return m_failureText; }

private:
    void Start();
    std::string Build(IPduTextParameters& parameters,
                      bool (CPduTextBuilder::*add)(IPduTextParameter&, std::int32_t));
    std::string Concatenate() const;
    void AddLeaf(IPduTextParameter& parameter, std::int32_t depth);

    std::int64_t m_offset = 0;
    std::map<std::int64_t, std::string> m_pieces;
    bool m_failed = false;
    std::string m_failedName;
    std::string m_failureText;
};

#endif
