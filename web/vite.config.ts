// Builds the page into one folder of static files:
//   index.html, the bundled script and style, the core (grifograf_core.wasm),
//   the icons (from data/), manifest.webmanifest and the service worker sw.js,
//   which keeps every file of this build for offline use.
// GRIFOGRAF_CORE_DIR names the folder of the built core (make web sets it),
// GRIFOGRAF_SITE_DIR the output folder.
import { createHash } from 'node:crypto';
import { readFileSync } from 'node:fs';
import { fileURLToPath } from 'node:url';
import { resolve } from 'node:path';
import { defineConfig, type Plugin } from 'vite';
import { AllTexts, Languages } from './src/texts';

const here = fileURLToPath(new URL('.', import.meta.url));
const coreDir = resolve(process.env.GRIFOGRAF_CORE_DIR ?? resolve(here, '../build-wasm/web/core/site-core'));
const siteDir = resolve(process.env.GRIFOGRAF_SITE_DIR ?? resolve(here, '../build-web/site'));

// The desktop program's icons, under the names the manifest gives.
const icons: Record<string, string> = {
  'grifograf.svg': resolve(here, '../data/grifograf.svg'),
  'grifograf-256.png': resolve(here, '../data/icons/grifograf-256.png'),
};

function offlineSite(): Plugin {
  return {
    name: 'grifograf-offline-site',
    enforce: 'post',
    apply: 'build',
    generateBundle(_options, bundle) {
      for (const [fileName, path] of Object.entries(icons)) {
        this.emitFile({ type: 'asset', fileName, source: readFileSync(path) });
      }
      const files = [...new Set([...Object.keys(bundle), ...Object.keys(icons), 'manifest.webmanifest'])]
        .filter((name) => name !== 'sw.js').sort();
      const version = createHash('sha256');
      for (const name of files) {
        const item = bundle[name];
        version.update(name);
        if (item && item.type === 'asset') version.update(item.source);
        if (item && item.type === 'chunk') version.update(item.code);
        if (!item) version.update(readFileSync(resolve(here, 'public', name)));
      }
      const worker = readFileSync(resolve(here, 'src/service-worker.js'), 'utf8')
        .replace('__VERSION__', version.digest('hex').slice(0, 16))
        .replace('__FILES__', JSON.stringify(['./', ...files]));
      this.emitFile({ type: 'asset', fileName: 'sw.js', source: worker });
    },
  };
}

// Opened as a file, a browser runs no module script (and may load no style):
// a plain script says in the page, in its language, that it must be served.
function servedOnlyNote(): Plugin {
  const texts = Object.fromEntries(Languages.map((language) => [language, AllTexts[language].servedOnly]));
  const script = `<script>
(function () {
  if (location.protocol !== 'file:') return;
  var texts = ${JSON.stringify(texts)};
  var language = 'en';
  var preferred = navigator.languages || [navigator.language];
  for (var i = 0; i < preferred.length; ++i) {
    var primary = String(preferred[i]).toLowerCase().split('-')[0];
    if (texts[primary]) { language = primary; break; }
  }
  var note = document.createElement('p');
  note.id = 'served-only';
  note.setAttribute('role', 'alert');
  note.lang = language;
  note.textContent = texts[language];
  note.style.cssText = 'margin:1rem;padding:1rem;border:2px solid #a4161a;color:#a4161a;font:600 1.1rem sans-serif';
  document.body.insertBefore(note, document.body.firstChild);
  document.body.dataset.failed = 'file';
})();
</script>`;
  return {
    name: 'grifograf-served-only',
    transformIndexHtml: (html) => html.replace('<!--grifograf-served-only-->', script),
  };
}

export default defineConfig({
  root: here,
  base: './',
  resolve: { alias: { '@core': coreDir } },
  publicDir: resolve(here, 'public'),
  build: {
    outDir: siteDir,
    emptyOutDir: true,
    target: 'es2022',
    assetsInlineLimit: 0,
    reportCompressedSize: false,
  },
  preview: { host: '127.0.0.1', port: 8080, strictPort: true },
  plugins: [servedOnlyNote(), offlineSite()],
});
