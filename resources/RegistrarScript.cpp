#include "resources/RegistrarScript.h"

namespace vellicor::resources {

namespace {
// ForceRemove: deleted with its subkeys before registration writes it again, and with its
// subkeys at removal. NoRemove: never deleted at removal. Other keys go at removal once empty.
constexpr std::u16string_view kScript = uR"rgs(HKCR
{
	Vellicor.Vellicor2025.1 = s 'Vellicor2025 Class'
	{
		CLSID = s '{87FCAF06-B162-41D8-9E69-B42D5EC91551}'
	}
	Vellicor.Vellicor2025 = s 'Vellicor2025 Class'
	{
		CLSID = s '{87FCAF06-B162-41D8-9E69-B42D5EC91551}'
		CurVer = s 'Vellicor.Vellicor2025.1'
	}
	NoRemove CLSID
	{
		ForceRemove {87FCAF06-B162-41D8-9E69-B42D5EC91551} = s 'Vellicor2025 Class'
		{
			ProgID = s 'Vellicor.Vellicor2025.1'
			VersionIndependentProgID = s 'Vellicor.Vellicor2025'
			ForceRemove Programmable
			InprocServer32 = s '%MODULE%'
			{
				val ThreadingModel = s 'Apartment'
			}
			TypeLib = s '{73AC3455-3592-4439-BFD1-616CC2CEE677}'
		}
	}
}
HKCU
{
	Software
	{
		Microsoft
		{
			Office
			{
				Excel
				{
					Addins
					{
						Vellicor.Vellicor2025
						{
							val FriendlyName = s 'Vellicor2025'
							val Description = s 'Vellicor2025'
							val LoadBehavior = d '3'
							val CommandLineSafe = d '1'
						}
					}
				}
			}
		}
	}
}
)rgs";
}  // namespace

std::u16string_view RegistrarScript() { return kScript; }

}  // namespace vellicor::resources
