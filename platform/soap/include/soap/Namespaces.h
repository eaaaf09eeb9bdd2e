#pragma once

// Namespaces of the contracts: the published WCF and XML Schema values.
namespace soap {

inline constexpr char kXmlSchemaNamespace[] = "http://www.w3.org/2001/XMLSchema";
// Interface namespace of services built on WCF / .NET web-service conventions.
inline constexpr char kWcfDefaultNamespace[] = "http://tempuri.org/";
// A data contract of .NET namespace X lives in this URI followed by X.
inline constexpr char kWcfDataContractNamespace[] = "http://schemas.datacontract.org/2004/07/";
inline constexpr char kWcfSerializationArraysNamespace[] =
    "http://schemas.microsoft.com/2003/10/Serialization/Arrays";
inline constexpr char kWcfMessageNamespace[] = "http://schemas.microsoft.com/Message";

}  // namespace soap
