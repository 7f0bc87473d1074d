// The vertex colour in the texture's shape: only the alpha comes from the texel.
uniform sampler2D diffuseTex; // t0

in vec4 v_color;
in vec2 v_uv;
layout(location = 0) out vec4 o_color;

void main()
{
    o_color = vec4(v_color.rgb, texture(diffuseTex, v_uv).a * v_color.a);
}
