// The origin of a web address, as the bridge compares them: "scheme://host"
// plus ":port" when the port is not the scheme's default, scheme and host in
// lower case. Addresses without a host (file:, about:, data:) have none.
// Linked into the window and into the web process extension alike.
#pragma once

#include <string>
#include <string_view>

std::string WebOrigin(std::string_view url);
