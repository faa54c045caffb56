// The COM identities of the add-in and of the interfaces it answers or asks for.
#pragma once

#include <string_view>

#include "base/com/Guid.h"

namespace vellicor {

// The add-in's class, type library and automation interface.
inline constexpr Guid CLSID_VellicorAddin = MakeGuid(u"{87FCAF06-B162-41D8-9E69-B42D5EC91551}");
inline constexpr Guid LIBID_VELLICORLib = MakeGuid(u"{73AC3455-3592-4439-BFD1-616CC2CEE677}");
inline constexpr Guid IID_IVellicorAddin = MakeGuid(u"{F335792E-571A-4ACC-A0A4-78BE4B26D927}");
inline constexpr std::u16string_view kProgId = u"Vellicor.Vellicor2025";            // version independent
inline constexpr std::u16string_view kVersionedProgId = u"Vellicor.Vellicor2025.1";

// Standard COM and Office interfaces.
inline constexpr Guid IID_IUnknown = MakeGuid(u"{00000000-0000-0000-C000-000000000046}");
inline constexpr Guid IID_IClassFactory = MakeGuid(u"{00000001-0000-0000-C000-000000000046}");
inline constexpr Guid IID_IDispatch = MakeGuid(u"{00020400-0000-0000-C000-000000000046}");
inline constexpr Guid IID_ISupportErrorInfo = MakeGuid(u"{DF0B3D60-548F-101B-8E65-08002B2BD119}");
inline constexpr Guid IID__IDTExtensibility2 = MakeGuid(u"{B65AD801-ABAF-11D0-BB8B-00A0C90F2744}");
inline constexpr Guid IID_IRibbonExtensibility = MakeGuid(u"{000C0396-0000-0000-C000-000000000046}");

// The document-store connector, another add-in of the same maker (not part of this library).
inline constexpr Guid CLSID_ProjectWiseConnector = MakeGuid(u"{88CCE1C4-8A32-4DA2-8ED4-743FBB0E9BA5}");
inline constexpr Guid IID_IProjectWiseConnector = MakeGuid(u"{4F0485EF-CBC0-4A33-8DE9-253CF76D5F64}");
inline constexpr std::u16string_view kProjectWiseConnectorProgId = u"VellicorPW.Connect";

}  // namespace vellicor
