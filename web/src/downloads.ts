// The page's files, byte for byte the batch command's: each kind's name,
// suffix and media type are the core's (Defaults.fileKinds).
import { showMessage, type PageState } from './page';
import { inputTexts } from './inputs';
import { checkTemplate, templateMessage, templateSettings } from './settings';

export function download(state: PageState, kind: string): void {
  const file = state.defaults.fileKinds.find((entry) => entry.name === kind);
  if (!file) return;
  // The table page and the picture need no template settings.
  const { settings, problem } = templateSettings(state);
  if (!settings && file.template) {
    showMessage(templateMessage, problem);
    return;
  }
  const outcome = state.board.file(kind, ...inputTexts(), settings ?? state.defaults.defaultSettings);
  if (outcome.message) {
    showMessage(templateMessage, outcome.message);
    return;
  }
  // The template's own state again, in place of an earlier refusal.
  state.shownTemplateKey = undefined;
  checkTemplate(state);
  const url = URL.createObjectURL(new Blob([outcome.bytes], { type: file.mediaType }));
  const link = document.createElement('a');
  link.href = url;
  link.download = `grifograf${file.suffix}`;
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(url), 10000);
}
