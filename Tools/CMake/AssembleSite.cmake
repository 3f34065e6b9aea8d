# Makes the folder SITE from the hosting page, the game in PROGRAM and the built RESOURCES. GOOGLE_CLIENT_ID in the
# environment becomes the site's setting of that name.
cmake_minimum_required(VERSION 3.25)

set(page ${CMAKE_CURRENT_LIST_DIR}/../../Resources/Site)

# The fallback font is compiled into the game. Copies keep their times, so browsers keep what has not changed.
file(REMOVE_RECURSE ${SITE})
file(COPY ${page}/ ${PROGRAM}/game.js ${PROGRAM}/game.wasm ${RESOURCES}/ DESTINATION ${SITE}
     PATTERN CMakeLists.txt EXCLUDE PATTERN Fallback.ttf EXCLUDE)

# What the page fetches before the game starts, with the sizes that its progress bar needs.
file(GLOB_RECURSE names RELATIVE ${SITE} ${SITE}/*.wasm ${SITE}/Art/* ${SITE}/Audio/* ${SITE}/Fonts/*.ttf)
set(downloads {})
foreach(name IN LISTS names)
    file(SIZE ${SITE}/${name} size)
    string(JSON downloads SET ${downloads} ${name} ${size})
endforeach()
file(WRITE ${SITE}/downloads.json "${downloads}\n")

string(JSON settings SET {} google-client-id "\"$ENV{GOOGLE_CLIENT_ID}\"")
file(WRITE ${SITE}/settings.json "${settings}\n")

# For desktop copies of the game whose update host is this site.
file(WRITE ${SITE}/version.json
     "{\"versionCode\": ${VERSION_CODE}, \"versionName\": \"${VERSION_TEXT}\", \"minVersionCode\": 0, \"url\": \"/\"}\n")
