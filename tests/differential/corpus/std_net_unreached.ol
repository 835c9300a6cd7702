# Native code must not refuse it over these modules: std:net
include "std:net"

print("sm net", HttpResponse("b", 200).status_code)
