# Writes the C++ file SOURCE, which holds the bytes of FONT.
file(READ ${FONT} digits HEX)
string(REGEX REPLACE "(..)" "0x\\1," bytes ${digits})
file(WRITE ${SOURCE} "#include \"Engine/Graphics/BuiltInFont.h\"

static const unsigned char bytes[] = {${bytes}};

std::string_view Tavrin::Engine::BuiltInFontData() { return {reinterpret_cast<const char*>(bytes), sizeof bytes}; }
")
