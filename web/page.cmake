# Writes DIR/index.html from the page template SRC, with the sizes of the game and of its
# assets for the progress bar.
file(SIZE ${DIR}/halvik.wasm wasm)
file(SIZE ${DIR}/halvik.data data)
file(READ ${SRC} page)
string(REPLACE "@WASM_SIZE@" "${wasm}" page "${page}")
string(REPLACE "@DATA_SIZE@" "${data}" page "${page}")
file(WRITE ${DIR}/index.html "${page}")
