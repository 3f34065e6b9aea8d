// Linked into the game's script, which is the only place from where the browser's side of OpenAL can be reached.
Module.audioContext = function () {
    return AL.currentCtx ? AL.currentCtx.audioCtx : null;
};
