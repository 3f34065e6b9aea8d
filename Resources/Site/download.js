async function get(name) {
    const response = await fetch(name);
    if (!response.ok) throw new Error(`${name}: HTTP ${response.status}`);
    return response;
}

async function getJson(name) {
    return (await get(name)).json();
}

async function getBytes(name, onReceived) {
    const reader = (await get(name)).body.getReader();
    const chunks = [];
    for (let next = await reader.read(); !next.done; next = await reader.read()) {
        chunks.push(next.value);
        onReceived(next.value.length);
    }
    return new Uint8Array(await new Blob(chunks).arrayBuffer());
}

// Fetches the site's settings, and the bytes of the program and its resources by name. `onProgress` is told the share
// that has arrived, from 0 to 1.
export async function downloadGame(onProgress) {
    const [settings, sizes] = await Promise.all([getJson("settings.json"), getJson("downloads.json")]);
    const total = Object.values(sizes).reduce((sum, size) => sum + size);
    let received = 0;
    const report = (count) => onProgress((received += count) / total);
    const files = await Promise.all(Object.keys(sizes).map(async (name) => [name, await getBytes(name, report)]));
    return { settings, bytes: new Map(files) };
}
